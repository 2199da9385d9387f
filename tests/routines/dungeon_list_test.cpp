// The runner's way from the activity panel's "日常副本" list to the dungeon's entrance: the
// search with its scrolls, the dim entry, the entry gone before travelling, the stalled walk.
#include <gtest/gtest.h>

#include "dungeon_fixture.h"
#include "routines/events/dungeon_steps.h"

using dungeon_fixture::DungeonGame;
using sim::GameState;
using Lines = std::vector<std::string>;

TEST(DungeonTravelStall, TenRepeatsAreToleratedTheEleventhStopsAndZeroNeverCounts) {
    const struct {
        const char* what;
        int64_t carried;
        std::vector<int64_t> readings;
        int stopsAt;  // index of the reading that stops the wait; -1 for none
    } cases[] = {
        {"ten repeats", 0, {5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5}, -1},
        {"eleventh repeat", 0, {5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5}, 11},
        {"carried from the last cycle", 5, {5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5}, 10},
        {"zeros neither count nor break the run", 0, {5, 0, 5, 5, 0, 0, 5, 5, 5, 5, 0, 5, 5, 5, 5, 5}, 15},
        {"only zeros", 0, std::vector<int64_t>(30, 0), -1},
        {"a change starts counting again", 0, {5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 6, 6, 6}, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TravelStall stall;
        stall.last = c.carried;
        int stoppedAt = -1;
        for (size_t i = 0; i < c.readings.size() && stoppedAt < 0; ++i)
            if (stall.Note(c.readings[i])) stoppedAt = int(i);
        EXPECT_EQ(stoppedAt, c.stopsAt);
    }
}

TEST(DungeonList, SearchScrollsToTheStartOnlyWhenTheStartIsNotShownThenSearchesFourTimes) {
    const struct {
        const char* name;
        bool usedUp;      // the day's count is used, so the list leaves it out
        int scroll;       // rows the list is scrolled down when the panel opens
        size_t upHolds;
        size_t downHolds;
        const char* line;
    } cases[] = {
        {"经验试炼", true, 0, 0, 3, "找不到副本，跳出经验试炼"},
        {"经验试炼", true, 14, 1, 3, "找不到副本，跳出经验试炼"},
        {"星宫遗迹", false, 0, 0, 2, "寻路中：星宫遗迹"},
        {"磨练之塔", false, 14, 0, 0, "寻路中：磨练之塔"},  // found where the list stands
        {"金钱宝库", false, 14, 1, 0, "寻路中：金钱宝库"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " scrolled " + std::to_string(c.scroll));
        DungeonGame g;
        g.Change([&](GameState& s) {
            s.level = 80;
            s.dungeon.listScroll = c.scroll;
            if (c.usedUp) sim::SetDungeonDone(s, c.name, sim::DungeonEntry(s, c.name)->limit);
        });
        g.Run([&] { RunDungeon(c.name, 1); }, 12'000);
        const Lines log = g.log.all();
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log[0], c.line);
        const std::vector<int64_t> up = g.Holds("up"), down = g.Holds("down");
        EXPECT_EQ(up.size(), c.upHolds);
        EXPECT_EQ(down.size(), c.downHolds);
        for (int64_t held : up) EXPECT_GE(held, 2500);
        for (int64_t held : down) {
            EXPECT_GE(held, 800);
            EXPECT_LT(held, 1000);
        }
        EXPECT_EQ(g.Events("walk to ", true), c.usedUp ? 0 : 1);
    }
}

TEST(DungeonList, DimEntryStopsTheRoutineBeforeAnyTravel) {
    DungeonGame g;
    InDungeonFlag = 1;
    ASSERT_TRUE(g.RunFor("冰寒绝境[难]", 2, 60'000));  // level 65 needed, the character is 60
    EXPECT_EQ(g.log.all(), Lines{"副本无法进入 跳出冰寒绝境[难]"});
    EXPECT_EQ(g.Events("walk to ", true), 0);
    EXPECT_EQ(InDungeonFlag.load(), 0);
}

TEST(DungeonList, EntryGoneBeforeTravellingEndsWithTheDoneLineAndClosesThePanel) {
    DungeonGame g;
    DungeonCall call;
    call.name = "金钱宝库";
    InDungeonFlag = 1;
    OpenDungeonList(call);
    ASSERT_TRUE(FindListEntry(call));
    ASSERT_TRUE(EntryEnterable(call));
    ASSERT_TRUE(g.State().panelOpen);
    g.Change([](GameState& s) { sim::SetDungeonDone(s, "金钱宝库", 2); });  // used up meanwhile
    EXPECT_FALSE(TravelToEntrance(call));
    EXPECT_EQ(g.log.all(), Lines{"刷完：金钱宝库"});
    EXPECT_FALSE(g.State().panelOpen);
    EXPECT_EQ(g.Events("walk to ", true), 0);
    EXPECT_EQ(InDungeonFlag.load(), 0);
}

TEST(DungeonList, StalledWalkStartsTheCycleAgainFromThePanel) {
    DungeonGame g;
    g.Knobs([](sim::DungeonKnobs& k) { k.stalledWalks = 1; });
    ASSERT_TRUE(g.RunFor("金钱宝库", 1));
    EXPECT_EQ(g.log.all(), (Lines{"寻路中：金钱宝库", "寻路中", "寻路中：金钱宝库", "进入副本：金钱宝库", "副本已退出",
                                  "刷完：金钱宝库"}));
    EXPECT_EQ(g.Events("walk stuck"), 1);
    EXPECT_EQ(g.Events("activity panel opened"), 3);  // each cycle's, and the open world's after the visit
    EXPECT_EQ(g.Visits(), Lines{"金钱宝库: leave"});
}
