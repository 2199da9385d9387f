// The watcher's passes: the world boss joined only in its window and only from its announcement,
// each event once per start, nothing but the chest window during a dungeon run, and the bot
// thread held still for the length of an event and continuing afterwards.
#include <gtest/gtest.h>

#include <algorithm>

#include "routines/daily/quest_chains.h"
#include "routines/events/dungeon_runner.h"
#include "timed_events_fixture.h"

using sim::GameState;
using timed_fixture::BossAt;
using timed_fixture::TimedEventsBot;

namespace {

// True when the texts hold `wanted` in this order, others between them allowed.
bool InOrder(const std::vector<std::string>& texts, const std::vector<std::string>& wanted) {
    size_t next = 0;
    for (const std::string& t : texts)
        if (next < wanted.size() && t == wanted[next]) ++next;
    return next == wanted.size();
}

// A bot thread that only counts its passes, one a second.
struct CountingBot {
    std::atomic<int> passes{0};
    std::function<void()> Body() {
        return [this] {
            for (;;) {
                Delay(1000);
                passes += 1;
            }
        };
    }
};

}  // namespace

// With "世界boss（15.5-16.5）" ticked an announcement at 16:29 is joined and fought to its end; one
// at 16:30 is only closed, and so is a notice that does not name "世界B".
TEST(TimedEventsWatch, WorldBossJoinedOnlyInItsWindowAndFromItsAnnouncement) {
    struct Case {
        int hour;
        int minute;
        sim::CalendarKind kind;
        bool joined;
    };
    const Case cases[] = {
        {16, 29, sim::CalendarKind::WorldBoss, true},
        {16, 30, sim::CalendarKind::WorldBoss, false},
        {15, 45, sim::CalendarKind::Notice, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.hour) + ":" + std::to_string(c.minute));
        TimedEventsBot g;
        g.Tick("选择框_世界boss1");
        g.At(c.hour, c.minute - 1, 30);
        g.Change([&](GameState& s) {
            sim::CalendarEntry entry = BossAt(c.hour, c.minute, 4);
            entry.kind = c.kind;
            sim::AddCalendarEntry(s, entry);
        });
        g.StartWatcher();
        g.Play(7 * 60'000);
        const GameState s = g.State();
        EXPECT_TRUE(s.timed.notices.empty());
        EXPECT_EQ(s.timed.bossesJoined, c.joined ? 1 : 0);
        if (c.joined) {
            EXPECT_TRUE(InOrder(g.log.all(), {"参加boss", "发现boss", "世界boss已经结束", "关闭提示", "关闭宝箱界面"}));
            EXPECT_GT(s.timed.boss.damage, 0);
            EXPECT_EQ(g.LocalAt(g.FirstAt("joined world boss")), "16:29");
        } else {
            EXPECT_EQ(g.log.all(), std::vector<std::string>{"关闭提示"});
        }
    }
}

// The game centres its notices: at every window size the program accepts, the announcement's
// title lies in the top half and its text in the centre, and the boss is joined.
TEST(TimedEventsWatch, WorldBossJoinedAtEveryWindowSize) {
    const struct {
        int width;
        int height;
    } sizes[] = {{900, 400}, {1000, 600}, {1280, 720}, {1440, 840}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        TimedEventsBot g(size.height, size.width);
        g.Tick("选择框_世界boss1");
        g.At(16, 28, 30);
        g.Change([](GameState& s) { sim::AddCalendarEntry(s, BossAt(16, 29, 4)); });
        g.StartWatcher();
        g.Play(7 * 60'000);
        EXPECT_EQ(g.State().timed.bossesJoined, 1);
        EXPECT_TRUE(InOrder(g.log.all(), {"参加boss", "发现boss", "世界boss已经结束"}));
    }
}

// A join click lost on its way leaves the announcement up: it is clicked again and the boss is
// fought, not lost for the day with the notice closed after a fight that found nothing.
TEST(TimedEventsWatch, AJoinClickLostIsMadeAgain) {
    TimedEventsBot g;
    g.Tick("选择框_世界boss1");
    g.At(16, 28, 30);
    g.Change([](GameState& s) {
        sim::AddCalendarEntry(s, BossAt(16, 29, 4));
        s.faults.lostClicks = 1;  // the first click of the watcher: the join
    });
    g.StartWatcher();
    g.Play(7 * 60'000);
    const GameState s = g.State();
    EXPECT_EQ(g.EventsStartingWith("lost click ").size(), 1u);
    EXPECT_EQ(s.timed.bossesJoined, 1);
    EXPECT_GT(s.timed.boss.damage, 0);
    EXPECT_TRUE(InOrder(g.log.all(), {"参加boss", "发现boss", "世界boss已经结束", "关闭提示"}));
    EXPECT_EQ(g.log.count("参加boss"), 1);
}

// The bag gift's item click, and then its use click, lost on their way: each is made again, the
// gift is used and no bag is left open over the screen (at a map event's hour it hid the world
// map's title, and the event was lost).
TEST(TimedEventsWatch, BagGiftClicksLostAreMadeAgain) {
    for (const bool loseUse : {false, true}) {
        SCOPED_TRACE(loseUse ? "use click lost" : "item click lost");
        TimedEventsBot g;
        g.Tick("选择框_开启背包");
        g.At(10, 29, 50);
        g.Change([](GameState& s) { sim::OfferBagGift(s); });
        g.StartWatcher();
        bool armed = false;
        for (int step = 0; step < 3000 && !armed; ++step) {
            const sim::BagGift bag = g.State().timed.bag;
            if (loseUse ? bag.useOpen : bag.bagOpen) {  // the next click is the one to lose
                g.Change([](GameState& s) { s.faults.lostClicks = 1; });
                armed = true;
            }
            g.Play(20);
        }
        ASSERT_TRUE(armed);
        g.Play(30'000);
        const GameState s = g.State();
        EXPECT_EQ(g.EventsStartingWith("lost click ").size(), 1u);
        EXPECT_EQ(s.timed.bagGiftsUsed, 1);
        EXPECT_FALSE(s.timed.bag.bagOpen);
        EXPECT_FALSE(s.timed.bag.useOpen);
    }
}

// An event runs once per start in its window, whether or not a bot thread was running to be
// held still; a running bot stands still while it runs and goes on afterwards, one not running
// is not started by the resume.
TEST(TimedEventsWatch, EachEventOncePerStartWithOrWithoutABotThread) {
    for (const bool botRunning : {true, false}) {
        SCOPED_TRACE(botRunning ? "bot running" : "no bot");
        TimedEventsBot g;
        CountingBot bot;
        g.Tick("选择框_世界boss1");
        g.At(15, 39, 30);
        g.Change([](GameState& s) {
            sim::AddCalendarEntry(s, BossAt(15, 40, 3));
            sim::AddCalendarEntry(s, BossAt(15, 45, 3));
        });
        if (botRunning) g.StartBot(bot.Body());
        g.StartWatcher();
        g.Play(30'000);
        const int beforeJoin = bot.passes;
        g.Play(2 * 60'000);
        EXPECT_EQ(g.State().timed.bossesJoined, 1);
        EXPECT_LE(bot.passes - beforeJoin, 10) << "held still while the boss is fought";
        g.Play(9 * 60'000);
        EXPECT_EQ(g.State().timed.bossesJoined, 1) << "the second announcement is only closed";
        EXPECT_EQ(g.log.count("参加boss"), 1);
        EXPECT_EQ(g.log.count("关闭提示"), 2);
        if (botRunning) {
            EXPECT_GE(bot.passes - beforeJoin, 400) << "going on after the event";
        } else {
            EXPECT_EQ(bot.passes, 0);
        }
        EXPECT_FALSE(IsRunThreadPaused(DispatcherThread.get()));
    }
}

// While the dungeon runner is inside its dungeon (InDungeonFlag set) the chest window is still
// tidied, but the boss announcement and the bag gift are left alone and the runner is never held.
TEST(TimedEventsWatch, DuringADungeonRunOnlyTheChestWindowIsTidied) {
    TimedEventsBot g;
    DeathLimit = 3;
    for (const char* box : {"选择框_世界boss1", "选择框_开启背包"}) g.Tick(box);
    g.Change([](GameState& s) { s.dungeon.knobs.monsters = 400; });
    g.StartBot([] { RunDungeon("经验试炼", 1); });
    for (int second = 0; second < 300 && !InDungeonFlag; ++second) g.Play(1000);
    ASSERT_EQ(InDungeonFlag, 1);
    g.At(15, 59, 30);
    g.Change([](GameState& s) {
        sim::AddCalendarEntry(s, BossAt(16, 0, 10));
        sim::AddCalendarEntry(s, {16, 1, sim::CalendarKind::Chest});
        sim::AddCalendarEntry(s, {16, 1, sim::CalendarKind::BagGift});
    });
    const size_t linesBefore = g.log.all().size();
    g.StartWatcher();
    for (int second = 0; second < 4 * 60; ++second) {
        g.Play(1000);
        ASSERT_FALSE(IsRunThreadPaused(DispatcherThread.get())) << second;
    }
    EXPECT_EQ(InDungeonFlag, 1) << "still inside";
    const GameState s = g.State();
    EXPECT_EQ(s.timed.chestsClosed, 1);
    const std::vector<std::string> log = g.log.all();
    EXPECT_EQ(std::count(log.begin() + long(linesBefore), log.end(), "关闭宝箱界面"), 1);
    EXPECT_EQ(g.log.count("参加boss") + g.log.count("关闭提示"), 0);
    EXPECT_EQ(s.timed.notices.size(), 1u);
    EXPECT_EQ(s.timed.bossesJoined, 0);
    EXPECT_TRUE(s.timed.bag.prompt);
    DeathLimit = 0;
}

// A world boss in the middle of the daily loop: the chain stands still from the join to the end
// of the event, none of its input reaches the game meanwhile, and afterwards it goes on where it
// was and completes.
TEST(TimedEventsWatch, EventHoldsAQuestChainWhichThenCompletes) {
    TimedEventsBot g;
    g.Tick("选择框_世界boss1");
    g.At(15, 59, 0);
    g.Change([](GameState& s) {
        sim::DailyLoopAccepted(s, 1, 20, 2);
        sim::AddCalendarEntry(s, BossAt(16, 0, 4));
    });
    std::atomic<bool> chainDone{false};
    g.StartBot([&chainDone] {
        DailyLoop();
        chainDone = true;
    });
    g.StartWatcher();
    for (int minute = 0; minute < 60 && !chainDone; ++minute) g.Play(60'000);
    ASSERT_TRUE(chainDone);
    EXPECT_EQ(g.log.count("每日循环执行完了"), 1);
    const GameState s = g.State();
    EXPECT_EQ(s.dailies[3].done, 20);
    EXPECT_EQ(s.timed.bossesJoined, 1);

    const int64_t joined = g.FirstAt("joined world boss");
    const int64_t over = g.FirstAt("world boss over");
    ASSERT_GT(joined, 0);
    ASSERT_GT(over, joined);
    // Rings handed in before the event, and after it.
    int before = 0, after = 0;
    for (const sim::GameEvent& e : g.EventsStartingWith("handed in 每日循环")) (e.ms < joined ? before : after) += 1;
    EXPECT_GT(before, 0);
    EXPECT_GT(after, 0);
    // Meanwhile every click is the watcher's: the notice's button, the minimap, the ground, the
    // automatic fight's (80, 30).
    const Point n = sim::NoticeTitleCentre(s);
    for (const sim::GameEvent& e : g.EventsStartingWith("click ")) {
        if (e.ms < joined || e.ms > over) continue;
        int x = 0, y = 0;
        ASSERT_EQ(std::sscanf(e.what.c_str(), "click %d,%d", &x, &y), 2);
        const bool watchers = (std::abs(x - (n.x - 78)) <= 2 && std::abs(y - (n.y + 164)) <= 2) || (x == 900 && y == 190) ||
                              (x == 100 && y == 120) || (x == 80 && y == 30);
        EXPECT_TRUE(watchers) << e.what << " at " << g.LocalAt(e.ms);
    }
    for (const sim::GameEvent& e : g.EventsStartingWith("key ")) {
        if (e.ms < joined || e.ms > over) continue;
        EXPECT_TRUE(e.what == "key Esc" || e.what == "key Z" || e.what == "key 52") << e.what;
    }
}
