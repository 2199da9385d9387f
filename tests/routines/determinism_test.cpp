// The same scenario with the same start gives the same activity log, the same game events at the
// same game times and the same final game state: twice in a row, and as recorded in
// busy_day_record.txt. The record was taken before the simulated game's drawing was made to
// reuse its memory and redraw only what changed, which must not show in anything the bot or the
// game does. A change of the game or of a routine that rightly changes the busy day is recorded
// afresh with QUILLET_RECORD_BUSY_DAY=1 (the test then writes the file and fails once).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/busy_day.h"

namespace {

const std::filesystem::path RecordFile = std::filesystem::path(QUILLET_TESTS_DIR) / "routines" / "busy_day_record.txt";

std::vector<std::string> AsLines(const busy_day::Record& r) {
    std::vector<std::string> lines{"# game ms", std::to_string(r.gameMs), "# log"};
    lines.insert(lines.end(), r.log.begin(), r.log.end());
    lines.push_back("# events");
    lines.insert(lines.end(), r.events.begin(), r.events.end());
    lines.push_back("# state");
    lines.insert(lines.end(), r.state.begin(), r.state.end());
    return lines;
}

std::vector<std::string> ReadLines(const std::filesystem::path& file) {
    std::vector<std::string> lines;
    std::ifstream in(file, std::ios::binary);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The first line where the two differ, for a message that shows where a run went its own way.
std::string FirstDifference(const std::vector<std::string>& expected, const std::vector<std::string>& actual) {
    for (size_t i = 0; i < std::max(expected.size(), actual.size()); ++i) {
        const std::string e = i < expected.size() ? expected[i] : "(none)";
        const std::string a = i < actual.size() ? actual[i] : "(none)";
        if (e != a) return "line " + std::to_string(i + 1) + ": expected \"" + e + "\", got \"" + a + "\"";
    }
    return "";
}

}  // namespace

TEST(Determinism, TheBusyDayPlaysTheSameTwiceAndAsRecorded) {
    const std::vector<std::string> first = AsLines(busy_day::PlayBusyDay());
    const std::vector<std::string> second = AsLines(busy_day::PlayBusyDay());
    EXPECT_EQ(FirstDifference(first, second), "");

    // The day must be busy enough to prove anything: every routine of it did its work.
    auto has = [&](const std::string& text) { return std::find(first.begin(), first.end(), text) != first.end(); };
    EXPECT_TRUE(has("daily 每日循环 日 20"));
    EXPECT_TRUE(has("daily 每日进修 修 10"));
    EXPECT_TRUE(has("daily 每日护送 护 3"));

    const char* record = std::getenv("QUILLET_RECORD_BUSY_DAY");
    if (record && *record) {
        std::ofstream out(RecordFile, std::ios::binary | std::ios::trunc);
        for (const std::string& line : first) out << line << '\n';
        FAIL() << "recorded " << RecordFile << "; run again without QUILLET_RECORD_BUSY_DAY";
    }
    const std::vector<std::string> recorded = ReadLines(RecordFile);
    ASSERT_FALSE(recorded.empty()) << "no record at " << RecordFile;
    EXPECT_EQ(FirstDifference(recorded, first), "");
}
