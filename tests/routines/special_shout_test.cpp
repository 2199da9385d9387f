// The auto-shout thread against the simulated chat line: Enter opens it, the typed text goes in,
// the second Enter sends it.
#include <gtest/gtest.h>

#include "gamewindow/settings_globals.h"
#include "routines/daily/quest_chains.h"
#include "special_fixture.h"

namespace {

constexpr const char* ShoutOn = "***开启自动喊话***";

struct ShoutGame : special_fixture::SpecialRunGame {
    RunThread shout;
    ShoutGame(bool ticked, const std::string& text) {
        AutoShoutFlag = ticked;
        ShoutText.set(text);
    }
    ~ShoutGame() {
        Stop();
        AutoShoutFlag = false;
        ShoutText.set("");
    }
    void Start() { shout = StartRunThread(AutoShout); }
    void Stop() {
        StopRunThread(shout);
        WaitForRunThread(shout);
    }
    std::vector<int64_t> Said(const std::string& text) {
        std::vector<int64_t> at;
        for (const sim::GameEvent& e : sim::GameEvents(*game))
            if (e.what == "said " + text) at.push_back(e.ms);
        return at;
    }
};

}  // namespace

// Unticked at the start: no line and no key until the box is ticked; from the next interval on
// the text is sent, once per interval, and a changed text at the interval after the change.
TEST(AutoShout, UntickedAtTheStartStaysSilentUntilTicked) {
    ShoutGame g(false, "组队来刷副本");
    const int64_t start = platform::MonotonicMs();
    g.Start();
    platform::SleepMs(100'000);
    EXPECT_TRUE(g.log.all().empty());
    EXPECT_EQ(g.Events("key ", true), 0);
    AutoShoutFlag = true;
    platform::SleepMs(30'000);  // the tick is seen at the interval starting at 120 s
    const std::vector<int64_t> said = g.Said("组队来刷副本");
    ASSERT_EQ(said.size(), 1u);
    EXPECT_GE(said[0], start + 120'000);
    EXPECT_LT(said[0], start + 121'000);
    ShoutText.set("收材料");
    platform::SleepMs(30'000);
    EXPECT_EQ(g.Said("收材料").size(), 1u);
    EXPECT_TRUE(g.log.all().empty());  // the line is for a box ticked at the start only
    EXPECT_EQ(g.State().chat, (std::vector<std::string>{"组队来刷副本", "收材料"}));
}

// An empty text still opens and closes the chat line every interval. The interval is read at
// the start: a change takes effect at the next start.
TEST(AutoShout, EmptyTextOpensAndClosesTheChatLineAtTheIntervalReadAtStart) {
    ShoutGame g(true, "");
    g.Start();
    platform::SleepMs(1000);
    g.shoutInterval = 10;
    platform::SleepMs(60'000);
    EXPECT_EQ(g.log.all(), std::vector<std::string>{ShoutOn});
    EXPECT_EQ(g.Events("key Enter"), 2 * 3);  // at 0, 30 and 60 s
    EXPECT_TRUE(g.State().chat.empty());
    EXPECT_FALSE(g.State().chatOpen);
    g.Stop();
    g.Start();
    platform::SleepMs(20'500);
    EXPECT_EQ(g.Events("key Enter"), 2 * 6);  // and at 0, 10 and 20 s of the new start
}

// An interval of 0 or less would shout without a pause: it is taken as 30 s, with a line.
TEST(AutoShout, AnIntervalOfZeroIsTakenAsThirtySeconds) {
    ShoutGame g(true, "组队");
    g.shoutInterval = 0;
    g.Start();
    platform::SleepMs(59'000);
    EXPECT_EQ(g.Said("组队").size(), 2u);
    EXPECT_EQ(g.log.all(), (std::vector<std::string>{ShoutOn, "喊话间隔无效，按30秒喊话"}));
}

// An hour of shouting every 30 s beside the bot thread's quest chain: 120 lines sent, in between
// the chain's clicks, and the chain played to its limit as without the shouts.
TEST(AutoShout, AnHourBesideAQuestChainSends120Lines) {
    ShoutGame g(true, "组队来刷副本");
    const int64_t start = platform::MonotonicMs();
    g.Start();
    ASSERT_TRUE(g.Run(DailyLoop, 3'600'000));
    const int64_t chainEnded = platform::MonotonicMs();
    platform::SleepMs(int(start + 3'600'000 - platform::MonotonicMs()));
    g.Stop();

    EXPECT_EQ(g.Said("组队来刷副本").size(), 120u);
    int saidDuringChain = 0;
    for (int64_t at : g.Said("组队来刷副本")) saidDuringChain += at < chainEnded;
    EXPECT_GT(saidDuringChain, 5);
    // The chain's own ending, as when it plays alone.
    const sim::GameState s = g.State();
    EXPECT_EQ(s.dailies[3].name, "每日循环");
    EXPECT_EQ(s.dailies[3].done, 20);
    EXPECT_EQ(g.Events("handed in 每日循环 ring ", true), 20);
    EXPECT_EQ(g.Events("finished 每日循环"), 1);
    const std::vector<std::string> lines = g.log.withoutTrackerLines();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], ShoutOn);
    EXPECT_EQ(lines[lines.size() - 2], "未在任务栏找到任务");
    EXPECT_EQ(lines.back(), QuestChainByKey("日").lostLine);
}
