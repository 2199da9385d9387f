// The game's daily dungeons as a player meets them: the list of the "日常副本" tab, the walk to
// an entrance and its dialog, and the instance inside.
#include <gtest/gtest.h>

#include <set>

#include "game_fixture.h"
#include "sim/dungeons.h"

using sim::GameState;

namespace {

// Adds helpers for the "日常副本" tab. OpenDungeonTab stores the "活跃度" centre in anchor, and
// ShownNames and the tests' offsets measure from it, so OpenDungeonTab must run first. If the
// panel is not shown in time, anchor is (-1, -1).
struct DungeonsOnDesktop : GameOnDesktop {
    Point anchor;
    Point OpenDungeonTab() {
        anchor = OpenPanel();
        Click(CentreOf("日常副本"));
        return anchor;
    }
    // Presses, waits ms and releases at one point, as a player holding down a scroll arrow would.
    // The first test's comment counts 800 ms as eight rows, so about one row per 100 ms.
    void Hold(Point at, int ms) {
        Post(msg::LeftDown, at, msg::ButtonLeft);
        platform::SleepMs(ms);
        Post(msg::LeftUp, at);
    }
    // The names the list shows now, top to bottom.
    std::vector<std::string> ShownNames() {
        std::vector<std::string> names;
        const sim::Scene scene = Scene();
        for (const sim::Element& e : scene.elements)
            if (e.kind == sim::Element::Kind::Text && sim::DungeonIndex(e.text) >= 0 && Contains({anchor.x, anchor.y, 200, 380}, sim::ElementBounds(e)))
                names.push_back(e.text);
        return names;
    }
    sim::Interior Inside() { return State().dungeon.interior; }
};

}  // namespace

TEST(DungeonList, HeldArrowsScrollEveryDungeonThroughTheTwelveRowsAndUsedUpOnesLeave) {
    DungeonsOnDesktop g;
    g.OpenDungeonTab();
    std::vector<std::string> shown = g.ShownNames();
    // The list shows twelve rows at once.
    ASSERT_EQ(shown.size(), 12u);
    EXPECT_EQ(shown[1], "时空幻境");
    std::set<std::string> seen(shown.begin(), shown.end());
    // Three holds of eight rows can reveal up to 12 + 3 × 8 = 36 names. The set must end up
    // holding every dungeon, with "星宫遗迹" last on screen, so the list has reached its end.
    for (int step = 0; step < 3; ++step) {
        // The down arrow is at anchor + (456, 360). The up arrow used below is at anchor + (456,
        // 60).
        g.Hold({g.anchor.x + 456, g.anchor.y + 360}, 800);  // eight rows
        for (const std::string& name : g.ShownNames()) seen.insert(name);
    }
    EXPECT_EQ(int(seen.size()), sim::DungeonCount);
    EXPECT_EQ(g.ShownNames().back(), "星宫遗迹");
    // Holding the up arrow for 2500 ms, about 25 rows, is longer than the 24 rows scrolled down,
    // so the list is back at its top.
    g.Hold({g.anchor.x + 456, g.anchor.y + 60}, 2500);
    EXPECT_EQ(g.ShownNames(), shown);
    // Once its count is used up, "时空幻境" leaves the list, and the row below it moves up into index
    // 1.
    g.Change([](GameState& s) { sim::SetDungeonDone(s, "时空幻境", 1); });
    shown = g.ShownNames();
    EXPECT_EQ(shown[1], "金钱宝库");
}

TEST(DungeonList, EntriesAboveTheCharactersLevelAreDimAndTheirLinkGoesNowhere) {
    DungeonsOnDesktop g;
    g.Change([](GameState& s) {
        s.level = 45;
        // The pre-set scroll brings both "冰寒绝境" entries into the visible rows.
        s.dungeon.listScroll = 6;
    });
    g.OpenDungeonTab();
    const sim::Scene scene = g.Scene();
    const sim::Element* locked = sim::FindCaption(scene, "冰寒绝境[精]");  // level 50
    const sim::Element* open = sim::FindCaption(scene, "冰寒绝境[普]");    // level 40
    ASSERT_TRUE(locked && open);
    // Brightness is the mean of the three 8-bit channels of the 0xRRGGBB colour. For example,
    // 0xA0A0A0 gives (160 + 160 + 160) / 3 = 160, which counts as dim.
    EXPECT_LE(((locked->colour >> 16) + ((locked->colour >> 8) & 0xFF) + (locked->colour & 0xFF)) / 3, 160u);
    EXPECT_GT(((open->colour >> 16) + ((open->colour >> 8) & 0xFF) + (open->colour & 0xFF)) / 3, 160u);
    const Point e = sim::TextCentre(*locked);
    // Each entry's link is 254 px right of its name's centre.
    g.DoubleClick({e.x + 254, e.y});
    EXPECT_TRUE(g.Happened("level too low for 冰寒绝境[精]"));
    // A walkingTo of -1 means no walk was started.
    EXPECT_EQ(g.State().dungeon.walkingTo, -1);
}

TEST(DungeonEntrance, LinkWalksThereWithTheReadOutChangingAndTheDialogListsTheNamesAboveItsMarker) {
    DungeonsOnDesktop g;
    g.Change([](GameState& s) { s.level = 80; });
    g.OpenDungeonTab();
    const Point e = g.CentreOf("经验试炼");
    g.DoubleClick({e.x + 254, e.y});
    // The go button is at anchor + (687, -26).
    g.Click({g.anchor.x + 687, g.anchor.y - 26});
    std::set<int> readOuts;
    // Six samples of position.x are taken 200 ms apart, and at least five must differ. So the
    // character moves in small steps rather than jumping to the entrance.
    for (int k = 0; k < 6; ++k) {
        readOuts.insert(g.State().position.x);
        platform::SleepMs(200);
    }
    EXPECT_GE(readOuts.size(), 5u);
    // After this wait the walk is over and the entrance dialog has opened.
    platform::SleepMs(5000);
    const GameState s = g.State();
    EXPECT_EQ(s.position, sim::DungeonEntrances[0].place);
    // Entrance index 0 is the one in DungeonEntrances[0] checked on the line above.
    EXPECT_EQ(s.dungeon.entranceOpen, 0);
    const sim::Scene scene = g.Scene();
    Rect marker{};
    for (const sim::Element& el : scene.elements)
        if (el.text == "EntryDialogMarker.bmp") marker = sim::ElementBounds(el);
    ASSERT_GT(marker.w, 0);
    EXPECT_TRUE(Contains({500, 300, 500, 300}, marker));
    const Point m{marker.x + marker.w / 2, marker.y + marker.h / 2};
    for (const char* name : {"经验试炼", "时空幻境", "金钱宝库"})
        EXPECT_TRUE(Contains({m.x - 400, m.y - 110, 400, 110}, g.BoundsOf(name))) << name;
    g.Click(g.CentreOf("金钱宝库"));
    EXPECT_TRUE(g.Inside().inside);
    EXPECT_EQ(g.Inside().name, "金钱宝库");
    EXPECT_EQ(g.State().dungeons[2].done, 1);  // the day's count is used on entering
}

TEST(DungeonInterior, MonstersFallOnlyInTheAutomaticFightAndLeavingEarlyAsksFirst) {
    DungeonsOnDesktop g;
    // The interior's start time is set to the current monotonic clock.
    g.Change([](GameState& s) { sim::InsideDungeon(s, "经验试炼", platform::MonotonicMs()); });
    platform::SleepMs(5000);
    // Without the automatic fight, five seconds pass and all eight monsters are still there.
    EXPECT_EQ(g.Inside().monsters, 8);
    EXPECT_NE(g.CentreOf("小怪剩余").x, -1);
    EXPECT_NE(g.CentreOf("BOSS剩余").x, -1);
    // The key press turns on the automatic fight. In the following 2.1 s, four monsters fall.
    g.Key(0x5A);
    platform::SleepMs(2100);
    EXPECT_EQ(g.Inside().monsters, 4);
    // Leaving before the dungeon is cleared opens a confirmation.
    g.Click(g.CentreOf("开"));
    EXPECT_TRUE(g.Inside().leaveConfirmOpen);
    platform::SleepMs(5000);
    EXPECT_EQ(g.Inside().monsters, 4);  // the question pauses the fight
    g.Click(g.CentreOf("取消"));
    // After the cancel the fight resumes, and ten seconds are enough to clear the interior.
    platform::SleepMs(10000);
    EXPECT_TRUE(sim::InteriorCleared(g.Inside()));
    // Once the interior is cleared, leaving needs no confirmation and puts the character at the
    // first entrance.
    g.Click(g.CentreOf("开"));
    EXPECT_FALSE(g.Inside().inside);
    EXPECT_EQ(g.State().position, sim::DungeonEntrances[0].place);
    EXPECT_EQ(g.State().dungeon.visits, std::vector<std::string>{"经验试炼: leave"});
}

TEST(DungeonInterior, DeathsReviveInPlaceAfterTheCountdownUnlessOnlyTheWeakRevivalIsOffered) {
    // Runs once with both revivals offered and once with only the weak one.
    for (bool weakOnly : {false, true}) {
        SCOPED_TRACE(weakOnly);
        DungeonsOnDesktop g;
        g.Change([&](GameState& s) {
            // Fifty monsters keep the fight going past the first death, which comes after 1000 ms.
            s.dungeon.knobs.monsters = 50;
            s.dungeon.knobs.fight.deathEveryMs = 1000;
            s.dungeon.knobs.fight.weakRevivalOnly = weakOnly;
            sim::InsideDungeon(s, "金钱宝库", platform::MonotonicMs());
            s.autoFight = true;
        });
        // 1100 ms is just after the first death.
        platform::SleepMs(1100);
        ASSERT_TRUE(g.Inside().dead);
        // "原地复活" is missing exactly when only the weak revival is offered.
        EXPECT_EQ(g.CentreOf("原地复活").x == -1, weakOnly);
        EXPECT_TRUE(Contains({2, 300, 998, 300}, g.BoundsOf(weakOnly ? "虚弱复活" : "原地复活")));
        EXPECT_TRUE(Contains({500, 2, 500, 598}, g.BoundsOf("虚弱复活")));
        // After six seconds the countdown has revived the character in place, unless that revival
        // is not offered.
        platform::SleepMs(6000);
        EXPECT_EQ(g.Inside().dead, weakOnly);
        if (!weakOnly) {
            EXPECT_FALSE(g.State().autoFight);  // revived, the automatic fight is off
            // Only the weak-only run goes on to click the weak revival.
            continue;
        }
        g.Click(g.CentreOf("虚弱复活"));
        EXPECT_FALSE(g.Inside().inside);
        EXPECT_EQ(g.State().dungeon.visits, std::vector<std::string>{"金钱宝库: weak revival"});
    }
}

TEST(DungeonInterior, TrialTowerClimbsByItselfTheRuinsByNextFloorAndBothPutTheCharacterOut) {
    for (const char* name : {"磨练之塔", "星宫遗迹"}) {
        SCOPED_TRACE(name);
        DungeonsOnDesktop g;
        g.Change([&](GameState& s) {
            sim::InsideDungeon(s, name, platform::MonotonicMs());
            s.autoFight = true;
        });
        // The ruins need a "下一层" click and a key press on each floor. The tower climbs by itself,
        // so the loop only waits.
        const bool ruins = std::string(name) == "星宫遗迹";
        for (int floor = 1; floor < 3; ++floor) {
            platform::SleepMs(3000);
            if (ruins) {
                EXPECT_EQ(g.State().dungeon.floor, floor);
                g.Click(g.CentreOf("下一层"));
                g.Key(0x5A);
            }
        }
        // The tower gets 3 + 3 + 6 = 12 s in all to reach floor 3. The ruins get 10 s after their
        // two clicks.
        platform::SleepMs(ruins ? 4000 : 6000);
        EXPECT_EQ(g.State().dungeon.floor, 3);
        EXPECT_TRUE(g.Inside().inside);
        // The character stays inside until EjectMs after reaching floor 3, and is then put out.
        platform::SleepMs(sim::EjectMs);
        EXPECT_FALSE(g.Inside().inside);
        EXPECT_EQ(g.State().dungeon.visits, std::vector<std::string>{std::string(name) + ": finished"});
    }
}
