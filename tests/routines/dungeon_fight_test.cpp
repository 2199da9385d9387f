// The runner inside the dungeon: leaving when the counters read zero, deaths and the death limit,
// weak revival, the one-counter switch, the dungeons without counters, and the extras.
#include <gtest/gtest.h>

#include "dungeon_fixture.h"

using dungeon_fixture::DungeonGame;
using sim::GameState;
using Lines = std::vector<std::string>;

namespace {

// A dungeon that takes long to clear and kills the character every few seconds of fighting.
void Deadly(DungeonGame& g, bool weakRevivalOnly = false) {
    g.Knobs([&](sim::DungeonKnobs& k) {
        k.monsters = 80;
        k.fight.deathEveryMs = 2500;
        k.fight.weakRevivalOnly = weakRevivalOnly;
    });
}

Lines Tail(const Lines& lines, size_t n) { return Lines(lines.end() - long(std::min(n, lines.size())), lines.end()); }

}  // namespace

TEST(DungeonFight, DeathLimitLeavesByTheLeaveControlAndItsConfirmation) {
    const struct {
        int limit;
        int deaths;
    } cases[] = {{3, 3}, {0, 1}, {1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.limit);
        DungeonGame g;
        Deadly(g);
        DeathLimit = c.limit;
        ASSERT_TRUE(g.RunFor("经验试炼", 2));
        const Lines log = g.log.all();
        EXPECT_EQ(Tail(log, 2), (Lines{"副本死亡次数达到设置值:" + std::to_string(c.limit) + ";执行退出副本操作", "退出副本"}));
        EXPECT_EQ(g.log.count("死亡状态等待复活"), 1);  // repeated lines show once
        const GameState s = g.State();
        EXPECT_EQ(s.dungeon.interior.deaths, c.deaths);
        EXPECT_EQ(g.Visits(), Lines{"经验试炼: leave unfinished"});  // "开", then "确定"
        EXPECT_EQ(g.Events("leave control"), 1);
        EXPECT_EQ(InDungeonFlag.load(), 0);
    }
}

TEST(DungeonFight, ExitWhoseLeaveClickIsLostGoesOnAndTriesAgainAtTheNextDeath) {
    DungeonGame g;
    Deadly(g);
    DeathLimit = 2;
    bool armed = false;
    ASSERT_TRUE(g.Run([] { RunDungeon("经验试炼", 2); }, 1'200'000, [&] {
        const GameState s = g.State();
        if (!armed && s.dungeon.interior.dead && s.dungeon.interior.deaths == 2) {
            g.Change([](GameState& w) { w.faults.lostClicks = 1; });  // the first click after the revival: "开"
            armed = true;
        }
        return false;
    }));
    EXPECT_TRUE(armed);
    EXPECT_EQ(g.log.count("副本死亡次数达到设置值:2;执行退出副本操作"), 2);
    EXPECT_EQ(g.log.count("退出副本"), 1);
    EXPECT_EQ(g.State().dungeon.interior.deaths, 3);
    EXPECT_EQ(g.Visits(), Lines{"经验试炼: leave unfinished"});
}

TEST(DungeonFight, WeakRevivalEndsTheRuinsAndStartsAnyOtherDungeonAgain) {
    {
        DungeonGame g;
        Deadly(g);  // the ruins offer nothing but the weak revival
        g.Change([](GameState& s) { s.level = 80; });
        ASSERT_TRUE(g.RunFor("星宫遗迹", 1));
        EXPECT_EQ(Tail(g.log.all(), 2), (Lines{"虚弱复活退出副本", "星宫遗迹打不过了  "}));
        EXPECT_EQ(g.log.count("死亡状态等待复活"), 0);
        EXPECT_EQ(g.Visits(), Lines{"星宫遗迹: weak revival"});
        EXPECT_EQ(InDungeonFlag.load(), 0);
    }
    {
        DungeonGame g;
        Deadly(g, true);
        ASSERT_TRUE(g.RunFor("经验试炼", 2));
        EXPECT_EQ(g.log.all(), (Lines{"寻路中：经验试炼", "进入副本：经验试炼", "虚弱复活退出副本", "寻路中：经验试炼",
                                      "进入副本：经验试炼", "虚弱复活退出副本", "找不到副本，跳出经验试炼"}));
        EXPECT_EQ(g.Visits(), (Lines{"经验试炼: weak revival", "经验试炼: weak revival"}));
    }
}

// A revival that does not come (the game's countdown runs for half an hour, and the dungeon's time
// is an hour): after five minutes
// of the prompt the runner says so and revives weakened, out of the dungeon, instead of holding
// the dungeon flag (and with it every timed event) for as long as the prompt shows.
TEST(DungeonFight, RevivalPromptShowingForFiveMinutesEndsTheWaitWithTheWeakRevival) {
    DungeonGame g;
    Deadly(g);
    g.Knobs([](sim::DungeonKnobs& k) {
        k.fight.reviveMs = 30 * 60'000;
        k.fight.timeLimitMs = 60 * 60'000;
    });
    g.Change([](GameState& s) { sim::SetDungeonDone(s, "经验试炼", 1); });  // one visit left today
    ASSERT_TRUE(g.RunFor("经验试炼", 1, 20 * 60'000));
    EXPECT_EQ(g.log.all(), (Lines{"寻路中：经验试炼", "进入副本：经验试炼", "死亡状态等待复活", "复活等待超过5分钟 再次尝试复活",
                                  "虚弱复活退出副本", "找不到副本，跳出经验试炼"}));
    const int64_t died = g.FirstAt("died in 经验试炼"), out = g.FirstAt("left 经验试炼: weak revival");
    ASSERT_GE(died, 0);
    EXPECT_GE(out - died, 5 * 60'000);
    EXPECT_LT(out - died, 5 * 60'000 + 10'000);
    EXPECT_EQ(InDungeonFlag.load(), 0);
}

// A window over the leave control (a chest window that the watcher has not tidied away) hides "开"
// for longer than the presence check looks. The visit is not counted while the character is still
// inside: the fight goes on once the window has gone, and "刷完：" comes when the dungeon is left.
TEST(DungeonFight, VisitCountsDoneOnlyOnceTheDungeonIsLeft) {
    DungeonGame g;
    g.Knobs([](sim::DungeonKnobs& k) { k.monsters = 30; });
    int64_t opened = -1;
    bool closed = false;
    ASSERT_TRUE(g.Run([] { RunDungeon("经验试炼", 1); }, 1'200'000, [&] {
        const sim::Interior in = g.State().dungeon.interior;
        const int64_t now = platform::MonotonicMs();
        if (opened < 0 && in.inside && in.monsters < 25) {
            g.Change([](GameState& s) { sim::OpenChestWindow(s); });
            opened = now;
        } else if (opened >= 0 && !closed && now >= opened + 20'000) {
            g.Change([](GameState& s) { s.timed.chest = {}; });
            closed = true;
        }
        return false;
    }));
    EXPECT_TRUE(closed) << "the routine ended while the chest window lay over the leave control";
    const GameState s = g.State();
    EXPECT_EQ(s.dungeon.visits, Lines{"经验试炼: leave"});
    EXPECT_FALSE(s.dungeon.interior.inside);
    EXPECT_FALSE(s.panelOpen);
    EXPECT_EQ(g.log.count("刷完：经验试炼"), 1);
    EXPECT_EQ(g.log.all().back(), "刷完：经验试炼");
    EXPECT_EQ(InDungeonFlag.load(), 0);
}

TEST(DungeonFight, OneCounterLayoutSeenOnEnteringStaysOnForTheLaterVisitsOfTheCall) {
    const struct {
        int firstVisitCountersAfterMs;
        Lines visits;
    } cases[] = {
        // Seen at once in the first visit: the later visits, whose counter shows late, still
        // read it and leave when it is zero.
        {0, {"时装幻街: leave", "时装幻街: leave", "时装幻街: leave"}},
        // Not yet shown on entering: the call watches the two-counter labels, which never come.
        {10000, {"时装幻街: time up", "时装幻街: time up", "时装幻街: time up"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.firstVisitCountersAfterMs);
        DungeonGame g;
        g.Knobs([&](sim::DungeonKnobs& k) {
            k.fight.countersAfterMs = c.firstVisitCountersAfterMs;
            k.fight.timeLimitMs = 30000;
        });
        ASSERT_TRUE(g.Run([] { RunDungeon("时装幻街", 3); }, 1'200'000, [&] {
            if (g.Visits().size() == 1) g.Knobs([](sim::DungeonKnobs& k) { k.fight.countersAfterMs = 10000; });
            return false;
        }));
        EXPECT_EQ(g.Visits(), c.visits);
        EXPECT_EQ(g.log.all().back(), "刷完：时装幻街");
    }
}

TEST(DungeonFight, TrialTowerAndRuinsAreLeftByTheGameNotByTheirCounters) {
    for (const char* name : {"磨练之塔", "星宫遗迹"}) {
        SCOPED_TRACE(name);
        DungeonGame g;
        g.Change([](GameState& s) { s.level = 80; });
        ASSERT_TRUE(g.RunFor(name, 1));
        EXPECT_EQ(g.Visits(), Lines{std::string(name) + ": finished"});  // their counter read 0 for seconds at the top
        EXPECT_EQ(g.Events("leave control"), 0);
        EXPECT_EQ(g.log.all().back(), std::string("刷完：") + name);
    }
}

TEST(DungeonFight, RuinsOpenEveryFloorsChestAndGoUpByNextFloor) {
    DungeonGame g;
    g.Change([](GameState& s) { s.level = 80; });
    ASSERT_TRUE(g.RunFor("星宫遗迹", 1));
    EXPECT_EQ(g.log.all(), (Lines{"寻路中：星宫遗迹", "进入星宫遗迹", "星宫宝箱", "去下一层玩了去", "星宫宝箱", "去下一层玩了去",
                                  "星宫宝箱", "副本已退出", "刷完：星宫遗迹"}));
    const GameState s = g.State();
    EXPECT_EQ(s.dungeon.chestsOpened, 3);
    EXPECT_EQ(s.dungeon.floor, 3);
}

TEST(DungeonFight, TowerDefenceExtrasMatchEveryLevelOfItsName) {
    for (const char* name : {"塔防法阵[普]", "塔防法阵[难]"}) {
        SCOPED_TRACE(name);
        DungeonGame g;
        g.Change([](GameState& s) { s.level = 80; });
        g.Knobs([](sim::DungeonKnobs& k) { k.monsters = 24; });
        ASSERT_TRUE(g.RunFor(name, 1));
        const GameState s = g.State();
        EXPECT_GT(s.dungeon.chestsOpened, 0);
        EXPECT_GT(s.dungeon.skillsUsed, 0);
        EXPECT_EQ(g.log.count("领取宝箱宝物"), s.dungeon.chestsOpened);
        EXPECT_EQ(g.log.count("#技 AND 逆袭之女神跪地"), s.dungeon.skillsUsed);
    }
}

TEST(DungeonFight, PromptsThatPauseTheFightAreCancelledAndTheTeamPromptConfirmed) {
    DungeonGame g;
    g.Knobs([](sim::DungeonKnobs& k) {
        k.monsters = 30;
        k.fight.offerEveryMs = 3000;
    });
    ASSERT_TRUE(g.RunFor("情深深[组]", 1));
    EXPECT_EQ(g.Events("team prompt for 情深深[组]"), 1);
    EXPECT_GT(g.Events("offer in 情深深[组]"), 2);
    EXPECT_EQ(g.Events("offer cancelled"), g.Events("offer in 情深深[组]"));
    EXPECT_EQ(g.State().gold, 100);
    EXPECT_EQ(g.Visits(), Lines{"情深深[组]: leave"});
}

// The game may draw the leave control anywhere in the right half; a bag reward's prompt "前往开启"
// at the bottom right may wait there while the run goes on (the watcher opens bag rewards only
// outside dungeons). The prompt's bold "开" is no leave control, also when the real one lies
// below it, and the run ends when the dungeon is left.
TEST(DungeonFight, LeaveControlAnywhereInTheRightHalfBesideTheBagRewardPrompt) {
    const struct {
        const char* what;
        int leaveTop;  // negative: from the bottom
        bool prompt;
    } cases[] = {
        {"under the position read-out, prompt shown", 166, true},
        {"in the lower half above the prompt", -150, true},
        {"below the prompt", -58, true},
        {"at the bottom, no prompt", -58, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DungeonGame g;
        g.Change([&](GameState& s) {
            s.level = 80;
            s.dungeon.knobs.fight.leaveTop = c.leaveTop;
            if (c.prompt) sim::OfferBagGift(s);
        });
        ASSERT_TRUE(g.RunFor("经验试炼", 1, 1'800'000));
        EXPECT_EQ(g.Visits(), Lines{"经验试炼: leave"});  // by "开" once the counters read zero
        EXPECT_EQ(g.log.all().back(), "刷完：经验试炼");
        EXPECT_EQ(g.State().timed.bag.prompt, c.prompt);
    }
}
