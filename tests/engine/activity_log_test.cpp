#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/activity_log.h"
#include "platform/platform.h"
#include "platform/sim/virtual_clock.h"

namespace {

struct ActivityLogTest : testing::Test {
    std::vector<std::string> shown;  // what the list box would show, rebuilt from the listener

    void SetUp() override {
        ResetActivityLog();
        sim::SetLocalTime({2026, 12, 12, 6, 9, 5, 0});
        SetActivityLogListener([this](LogChange change, const std::string& line) {
            if (change == LogChange::Cleared) shown.clear();
            else shown.push_back(line);
        });
    }
    void TearDown() override { ResetActivityLog(); }
};

}  // namespace

TEST_F(ActivityLogTest, LinesCarryHourAndMinuteWithoutLeadingZeros) {
    AppendLog("开始");
    EXPECT_EQ(ActivityLogLines(), (std::vector<std::string>{"[9:5]开始"}));
    EXPECT_EQ(shown, ActivityLogLines());
}

TEST_F(ActivityLogTest, IdenticalConsecutiveTextsGiveOneLine) {
    for (const char* text : {"a", "a", "b", "a", "a"}) AppendLog(text);
    EXPECT_EQ(ActivityLogLines(), (std::vector<std::string>{"[9:5]a", "[9:5]b", "[9:5]a"}));
}

TEST_F(ActivityLogTest, EveryHundredthCallClearsFirstAndDuplicatesStillCount) {
    for (int i = 1; i <= 99; ++i) AppendLog("line " + std::to_string(i));
    EXPECT_EQ(ActivityLogLines().size(), 99u);
    AppendLog("line 100");
    EXPECT_EQ(ActivityLogLines(), (std::vector<std::string>{"[9:5]line 100"}));
    EXPECT_EQ(shown, ActivityLogLines());

    // Calls 101..199; the 200th is a duplicate: dropped, nothing cleared.
    for (int i = 101; i <= 199; ++i) AppendLog("line " + std::to_string(i));
    AppendLog("line 199");
    EXPECT_EQ(ActivityLogLines().size(), 100u);
    AppendLog("line 201");
    EXPECT_EQ(ActivityLogLines().size(), 101u) << "the next clearing is at call 300";
}

TEST_F(ActivityLogTest, DirectLinesBypassTheRules) {
    AppendLog("x");
    AppendLogDirect("x");
    AppendLogDirect("x");
    AppendLogLineDirect("警告：plain");
    AppendLog("x");  // the last AppendLog text is still "x"
    EXPECT_EQ(ActivityLogLines(), (std::vector<std::string>{"[9:5]x", "[9:5]x", "[9:5]x", "警告：plain"}));
}
