// The game's timed events as the bot's engine sees them: the calendar by the local clock, the
// notices with their buttons where the watcher's offsets expect them, the world boss's instance
// with its marker, alerts, damage table, skill and deaths, the chest window, the bag gift, and
// the map events.
#include <gtest/gtest.h>

#include "engine/click_helpers.h"
#include "engine/engine.h"
#include "game_fixture.h"
#include "platform/sim/virtual_clock.h"
#include "routines/escort/start_escort.h"
#include "sim/timed_events.h"
#include "sim/world_map.h"

using sim::CalendarEntry;
using sim::CalendarKind;
using sim::GameState;

namespace {

struct TimedGame : GameOnDesktop {
    explicit TimedGame(int height = 600) : GameOnDesktop(sim::BrowserKind::InternetExplorer, 1000, height) {
        GameWindow = window();
        GameRect.set({0, 0, 1000, height});
        PrepareTemplates();
    }
    ~TimedGame() {
        GameWindow = 0;
        GameRect.set({});
    }
    int W() { return 1000; }
    int H() { return GameRect.get().h; }
    Rect TopHalf() { return {2, 2, W() - 2, H() / 2}; }
    Rect BottomHalf() { return {2, H() / 2, W() - 2, H() / 2}; }
    Rect TopRightQuarter() { return {W() / 2, 2, W() / 2, H() / 2}; }
    Rect BottomRightQuarter() { return {W() / 2, H() / 2, W() / 2, H() / 2}; }
    Rect Centre() { return {W() / 4, H() / 4, W() / 2, H() / 2}; }
    Rect RightHalf() { return {W() / 2, 2, W() / 2, H() - 2}; }
    Rect WhiteAlertArea() { return {2, 2, W() - 2, H() > 660 ? H() - 550 : 0}; }

    bool NoticeTitle(Point& n) { return FindBoldTextAt14(TopHalf(), "提示", false, n); }
    bool NoticeMarkerSeen(Point& n) { return FindPicture(NoticeMarker, TopHalf(), n); }
    bool Shows(Rect area, const std::string& text) {
        Point at;
        return FindText(area, text, false, at);
    }
    bool BossMarkerSeen() {
        Point at;
        return FindPicture(BossMarkerA, GameRect.get(), at) || FindPicture(BossMarkerB, GameRect.get(), at);
    }
    bool AlertSeen() {
        Point at;
        if (H() <= 660 && FindPicture(BossAlertRed, TopHalf(), at)) return true;
        return FindPicture(BossAlertWhite, WhiteAlertArea(), at);
    }
    const sim::WorldBoss Boss() { return State().timed.boss; }
    // Clicks the minimap's boss icon until the boss shows.
    int WalkToTheBoss() {
        int clicks = 0;
        while (!BossMarkerSeen() && clicks < 100) {
            ClickAt(MakePoint(W() - 100, 190), 100, 0, 0);
            ++clicks;
        }
        return clicks;
    }
};

void At(int hour, int minute, int second) { sim::SetLocalTime({2026, 1, 5, 1, hour, minute, second}); }

CalendarEntry BossAt(int hour, int minute, bool appears = true, int marker = 0) {
    return {hour, minute, CalendarKind::WorldBoss, "", 20, marker, appears};
}

}  // namespace

// Entries fire at their minute of the local clock, once; what showed before stays until handled.
TEST(TimedEventsGame, CalendarFiresEachEntryAtItsMinute) {
    TimedGame g;
    At(16, 28, 50);
    g.Change([](GameState& s) {
        sim::AddCalendarEntry(s, BossAt(16, 29));
        sim::AddCalendarEntry(s, {16, 27, CalendarKind::Chest});  // gone by: tomorrow
        sim::AddCalendarEntry(s, {16, 31, CalendarKind::BagGift});
    });
    Point n;
    platform::SleepMs(9000);
    EXPECT_FALSE(g.NoticeTitle(n));
    platform::SleepMs(1000);
    ASSERT_TRUE(g.NoticeTitle(n));
    EXPECT_TRUE(g.Shows(g.Centre(), "世界B"));
    EXPECT_TRUE(g.Boss().on);
    platform::SleepMs(150'000);
    const GameState s = g.State();
    EXPECT_EQ(s.timed.notices.size(), 1u);
    EXPECT_FALSE(s.timed.chest.open);
    EXPECT_TRUE(s.timed.bag.prompt);
    int announced = 0;
    for (const sim::GameEvent& e : sim::GameEvents(*g.game)) announced += e.what == "world boss announced";
    EXPECT_EQ(announced, 1);
}

// The notice's buttons lie 164 px below its title, 78 px to either side, also when the title is
// told by the red mark beside it; only a boss notice's left button joins, and only a boss notice
// carries "世界B".
TEST(TimedEventsGame, NoticeButtonsFromTheTitleOrTheMark) {
    struct Case {
        bool boss;
        bool byMarker;
        int side;  // -1 left, +1 right
        const char* event;
    };
    const Case cases[] = {
        {true, false, -1, "joined world boss"}, {true, true, -1, "joined world boss"}, {true, false, +1, "notice closed"},
        {false, true, -1, "notice closed"},     {false, false, +1, "notice closed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.event) + (c.byMarker ? " by the mark" : " by the title"));
        TimedGame g;
        g.Change([&](GameState& s) {
            if (c.boss) sim::AnnounceWorldBoss(s, platform::MonotonicMs(), BossAt(0, 0));
            else sim::ShowNotice(s, "帮派战报名已经开始");
        });
        Point n;
        ASSERT_TRUE(c.byMarker ? g.NoticeMarkerSeen(n) : g.NoticeTitle(n));
        EXPECT_EQ(g.Shows(g.Centre(), "世界B"), c.boss);
        ClickAt({n.x + 78 * c.side, n.y + 164}, 100, 0, 0);
        const GameState s = g.State();
        EXPECT_TRUE(s.timed.notices.empty());
        EXPECT_EQ(s.timed.boss.inside, c.boss && c.side < 0);
        EXPECT_TRUE(g.Happened(c.event));
        EXPECT_FALSE(g.NoticeTitle(n));
    }
}

// In the instance: the boss shows with its marker only once it has appeared and is near; the
// automatic fight walks up and does damage; the damage table shows while the event lasts; at its
// end the character is back where it joined and a chest holds the reward.
TEST(TimedEventsGame, BossInstanceMarkerFightAndEnd) {
    for (int marker : {0, 1}) {
        TimedGame g;
        const Point before = g.State().position;
        g.Change([&](GameState& s) { sim::InWorldBossInstance(s, platform::MonotonicMs(), {0, 0, CalendarKind::WorldBoss, "", 5, marker}); });
        EXPECT_TRUE(g.Shows(g.RightHalf(), "伤害"));
        EXPECT_FALSE(g.BossMarkerSeen());
        platform::SleepMs(sim::BossAppearsAfterMs);
        EXPECT_FALSE(g.BossMarkerSeen()) << "too far";
        EXPECT_GT(g.WalkToTheBoss(), 0);
        EXPECT_GE(g.Boss().appearsAt, 0);
        EXPECT_LE(g.Boss().distance, sim::BossViewDistance);
        Point at;
        EXPECT_EQ(FindPicture(marker == 0 ? BossMarkerA : BossMarkerB, GameRect.get(), at), true);
        ClickAndPressZ();
        platform::SleepMs(20'000);
        const sim::WorldBoss fighting = g.Boss();
        EXPECT_EQ(fighting.distance, sim::BossCloseDistance);
        EXPECT_GT(fighting.damage, 10 * sim::BossDamagePerSecond);
        platform::SleepMs(5 * 60'000);
        const GameState s = g.State();
        EXPECT_FALSE(s.timed.boss.on);
        EXPECT_FALSE(s.timed.boss.inside);
        EXPECT_EQ(s.position.x, before.x);
        EXPECT_FALSE(g.Shows(g.RightHalf(), "伤害"));
        EXPECT_TRUE(s.timed.chest.open);
    }
}

// The alert shows as the red blink in windows up to 660 px high and as the white star in the top
// area of taller ones; whoever is still near when the skill lands dies under a death notice and
// comes back at the entrance; far enough away the skill misses.
TEST(TimedEventsGame, AlertSkillDeathAndRevival) {
    for (int height : {600, 660, 661, 760}) {
        SCOPED_TRACE(height);
        TimedGame g(height);
        g.Change([](GameState& s) { sim::InWorldBossInstance(s, platform::MonotonicMs(), BossAt(0, 0), sim::BossCloseDistance); });
        platform::SleepMs(sim::BossAppearsAfterMs + sim::BossFirstAlertMs - 1000);
        EXPECT_FALSE(g.AlertSeen());
        platform::SleepMs(1500);
        EXPECT_TRUE(g.AlertSeen());
        Point at;
        if (height > 660) EXPECT_FALSE(FindPicture(BossAlertRed, g.TopHalf(), at));
        else EXPECT_FALSE(FindPicture(BossAlertWhite, g.TopHalf(), at));
        platform::SleepMs(sim::BossAlertLeadMs);
        EXPECT_FALSE(g.AlertSeen());
        Point n;
        EXPECT_TRUE(g.NoticeTitle(n) && g.NoticeMarkerSeen(n));
        EXPECT_EQ(g.Boss().deaths, 1);
        EXPECT_FALSE(g.BossMarkerSeen());
        platform::SleepMs(sim::BossReviveMs);
        EXPECT_FALSE(g.NoticeTitle(n));
        EXPECT_EQ(g.Boss().distance, sim::BossEntranceDistance);
        // The next skill: the character runs from the boss, the speed skill doubling its steps.
        g.WalkToTheBoss();
        platform::SleepMs(int(g.Boss().alertAt - platform::MonotonicMs()) + 100);
        for (int click = 0; click < 18; ++click) {
            GameInput.LeftClick(GameWindow.load(), {100, 120}, 0);
            if (click >= 9) GameInput.KeyPress(GameWindow.load(), sim::SpeedSkillKey, 0);
        }
        platform::SleepMs(sim::BossAlertLeadMs);
        const sim::WorldBoss b = g.Boss();
        EXPECT_EQ(b.deaths, 1);
        EXPECT_EQ(b.skillsEscaped, 1);
        EXPECT_EQ(b.fastFlees, 8) << "the tenth click itself comes before its key";
    }
}

// The chest window's buttons at the offsets of its "使用帮助" link, the close asked with a "确定"
// below; the bag gift's prompt, item and use button.
TEST(TimedEventsGame, ChestWindowAndBagGift) {
    TimedGame g;
    g.Change([](GameState& s) {
        sim::OpenChestWindow(s);
        sim::OfferBagGift(s);
    });
    Point q;
    ASSERT_TRUE(FindText(g.TopRightQuarter(), "使用帮助", true, q));
    Point button;
    EXPECT_FALSE(FindBoldText(g.BottomHalf(), "确定", false, button));
    ClickAt(q, 100, -227, 283);
    ClickAt(q, 100, -227, 283);
    ClickAt(q, 100, 105, -21);
    ClickAt(q, 100, 105, -21);
    ASSERT_TRUE(FindBoldText(g.BottomHalf(), "确定", false, button));
    ClickAt(button, 100, 0, 0);
    GameState s = g.State();
    EXPECT_FALSE(s.timed.chest.open);
    EXPECT_EQ(s.timed.chestsOpened, 1);
    EXPECT_EQ(s.silver, sim::ChestWindowSilver);

    Point p;
    ASSERT_TRUE(FindBoldText(g.BottomRightQuarter(), "往开", false, p));
    EXPECT_FALSE(FindPicture(BagItemButton, GameRect.get(), button));
    ClickAt(p, 100, 0, 0);
    ASSERT_TRUE(FindPicture(BagItemButton, GameRect.get(), button));
    ClickAt(button, 100, 0, 0);
    ASSERT_TRUE(FindText(g.TopHalf(), "全部", false, p));
    ClickAt(p, 100, 350, -25);
    s = g.State();
    EXPECT_EQ(s.timed.bagGiftsUsed, 1);
    EXPECT_FALSE(s.timed.bag.prompt || s.timed.bag.bagOpen || s.timed.bag.useOpen);
    EXPECT_FALSE(FindBoldText(g.BottomRightQuarter(), "往开", false, p));
}

// The map event of hour 12 in the city at the world map's centre + (184, 190): shown on the world
// map, joined by X there, a point a minute, a chest at its end. M closes the scene map that the
// arrival leaves open.
TEST(TimedEventsGame, MapEventInTheCityForItsHour) {
    TimedGame g;
    At(11, 59, 30);
    g.Change([](GameState& s) { s.timed.mapEvents = true; });
    g.Key(0x4D);
    EXPECT_FALSE(g.Shows(g.TopHalf(), "星耀进行中"));
    platform::SleepMs(30'000);
    EXPECT_TRUE(g.Happened("星耀 begins"));
    Point m;
    ASSERT_TRUE(FindText(g.TopHalf(), "世界地图", false, m));
    EXPECT_TRUE(FindText({0, 0, 1000, 600}, "星耀进行中", false, m));
    g.Key(0x58);
    EXPECT_FALSE(g.Happened("joined 星耀")) << "not in the city";
    ASSERT_TRUE(FindText(g.TopHalf(), "世界地图", false, m));
    ClickAt(m, 100, 184, 190);
    platform::SleepMs(sim::ToMapEdgeMs + sim::LoadingMs + sim::IntoCityMs + 500);
    EXPECT_TRUE(g.State().worldMap.sceneMapOpen);
    g.Key(0x4D);
    EXPECT_FALSE(g.State().worldMap.sceneMapOpen);
    EXPECT_FALSE(g.State().worldMap.open);
    g.Key(0x58);
    EXPECT_TRUE(g.Happened("joined 星耀"));
    platform::SleepMs(60 * 60'000);
    const GameState s = g.State();
    ASSERT_EQ(s.timed.mapEventsDone.size(), 1u);
    EXPECT_GE(s.timed.mapEventsDone[0], "星耀 58");
    EXPECT_LE(s.timed.mapEventsDone[0], "星耀 59");
    EXPECT_TRUE(s.timed.chest.open);
    EXPECT_EQ(s.timed.mapEvent.current, -1);
}
