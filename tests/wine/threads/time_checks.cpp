// The clocks: local time's fields agree with one another, and sleeping advances the monotonic
// clock by about as much as asked.
#include <string>

#include "platform/platform.h"
#include "support/check.h"
#include "threads/checks.h"

namespace threadstest {

namespace {

// Day of the week (0 = Sunday) of a date of the Gregorian calendar.
int WeekdayOf(int year, int month, int day) {
    static const int monthOffsets[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    if (month < 3) year -= 1;
    return (year + year / 4 - year / 100 + year / 400 + monthOffsets[month - 1] + day) % 7;
}

std::string Describe(const platform::LocalTime& t) {
    return std::to_string(t.year) + "-" + std::to_string(t.month) + "-" + std::to_string(t.day) + " weekday " +
           std::to_string(t.weekday) + " " + std::to_string(t.hour) + ":" + std::to_string(t.minute) + ":" +
           std::to_string(t.second);
}

}  // namespace

void CheckTime() {
    const platform::LocalTime now = platform::LocalNow();
    const std::string said = Describe(now);
    CHECK_SAID(now.year >= 2020 && now.month >= 1 && now.month <= 12 && now.day >= 1 && now.day <= 31, said);
    CHECK_SAID(now.hour >= 0 && now.hour < 24 && now.minute >= 0 && now.minute < 60 && now.second >= 0 &&
                   now.second < 61,
               said);
    CHECK_SAID(now.weekday == WeekdayOf(now.year, now.month, now.day), said);

    for (int asked : {0, 30, 120}) {
        const int64_t before = platform::MonotonicMs();
        platform::SleepMs(asked);
        const int64_t slept = platform::MonotonicMs() - before;
        // The tick count moves in steps of up to 16 ms on Windows.
        CHECK_SAID(slept >= asked - 16 && slept < asked + 2000,
                   "asked " + std::to_string(asked) + " ms, slept " + std::to_string(slept));
    }
    const int64_t before = platform::MonotonicMs();
    platform::SleepMs(-5);  // treated as no wait at all
    CHECK(platform::MonotonicMs() - before < 1000);
}

}  // namespace threadstest
