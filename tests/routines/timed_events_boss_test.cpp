// The world boss fight inside the instance: the run from the boss's skill with the speed-skill key
// from the tenth of the 18 clicks, the alert by window height, and the end through the damage
// table, also when the boss never showed.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "timed_events_fixture.h"

using sim::GameState;
using timed_fixture::BossAt;
using timed_fixture::TimedEventsBot;

namespace {

// The clicks on (100, 120) and the digit keys of the first run from the skill, in order: "c" for
// a click, "k<code>" for a key. The run ends at the first other click or key.
std::vector<std::string> FirstRun(TimedEventsBot& g) {
    std::vector<std::string> out;
    for (const sim::GameEvent& e : sim::GameEvents(*g.game)) {
        const bool click = e.what.rfind("click ", 0) == 0, key = e.what.rfind("key ", 0) == 0;
        if (e.what == "click 100,120") out.push_back("c");
        else if (!out.empty() && key && e.what.size() == 6 && e.what[4] >= '4' && e.what[4] <= '5')
            out.push_back("k" + e.what.substr(4));
        else if (!out.empty() && (click || key))
            break;
    }
    return out;
}

// Clicks, lost ones too, on the notice's right-hand button, where the watcher closes notices.
int ClicksOnNoticeRightButton(TimedEventsBot& g) {
    const Point n = sim::NoticeTitleCentre(g.State());
    int clicks = 0;
    for (const sim::GameEvent& e : sim::GameEvents(*g.game)) {
        const std::string what = e.what.rfind("lost ", 0) == 0 ? e.what.substr(5) : e.what;
        int x = 0, y = 0;
        if (std::sscanf(what.c_str(), "click %d,%d", &x, &y) != 2) continue;
        clicks += std::abs(x - (n.x + 78)) <= 42 && std::abs(y - (n.y + 164)) <= 14;
    }
    return clicks;
}

std::vector<std::string> ExpectedRun(const std::string& key) {
    std::vector<std::string> run;
    for (int click = 1; click <= 18; ++click) {
        run.push_back("c");
        if (click >= 10 && !key.empty()) run.push_back("k" + key);
    }
    return run;
}

}  // namespace

// The speed skill is the digit of "编辑框2", pressed only from the tenth click on: with the game's
// speed skill on 4 the character gets away; on another digit, or with a number that names no key
// (said once in the log), the skill catches it. A window higher than 660 px shows the white alert,
// looked for only in its top H - 550 px: an alert lower down goes unseen and the skill catches the
// character there too.
TEST(TimedEventsBoss, SpeedSkillFromTheTenthClickAndTheAlertByWindowHeight) {
    struct Case {
        int height;
        int alertTop;  // where the game shows the alert
        int digit;
        const char* key;  // as the game records it; empty: none pressed
        bool seen;        // the alert, and the run from the skill
        bool escaped;
    };
    const Case cases[] = {
        {600, 72, 4, "52", true, true},   {660, 72, 4, "52", true, true},    {700, 72, 4, "52", true, true},
        {800, 240, 4, "52", true, true},  {800, 300, 4, "", false, false},  {600, 72, 5, "53", true, false},
        {600, 72, 12, "", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.height) + " px, alert at " + std::to_string(c.alertTop) + ", digit " +
                     std::to_string(c.digit));
        TimedEventsBot g(c.height);
        g.SetSkillDigit(c.digit);
        g.Change([&](GameState& s) {
            sim::InWorldBossInstance(s, platform::MonotonicMs(), BossAt(0, 0, 3));
            s.timed.bossAlertTop = c.alertTop;
        });
        ASSERT_TRUE(g.Run(FightWorldBoss, 10 * 60'000));
        EXPECT_EQ(FirstRun(g), c.seen ? ExpectedRun(c.key) : std::vector<std::string>{});
        const sim::WorldBoss b = g.State().timed.boss;
        EXPECT_EQ(b.skillsEscaped, c.escaped ? 1 : 0);
        EXPECT_EQ(b.deaths, c.escaped ? 0 : 1);
        EXPECT_GT(b.damage, 0);
        EXPECT_EQ(g.log.count("发现boss使用技能"), c.seen ? 1 : 0);
        EXPECT_EQ(g.log.countStartingWith("逃跑加速技能按键"), c.digit >= 0 && c.digit <= 9 ? 0 : 1);
        EXPECT_EQ(g.log.all().back(), "世界boss已经结束");
    }
}

// Killed while fighting (the skill came without its alert): the death notice is waited out, and
// the character walks back from the entrance and fights on.
TEST(TimedEventsBoss, DeathInTheFightIsWaitedOut) {
    TimedEventsBot g;
    g.Change([](GameState& s) {
        sim::InWorldBossInstance(s, platform::MonotonicMs(), BossAt(0, 0, 4), sim::BossCloseDistance);
        s.timed.silentBossSkills = true;
    });
    ASSERT_TRUE(g.Run(FightWorldBoss, 10 * 60'000));
    EXPECT_EQ(g.State().timed.boss.deaths, 2);
    EXPECT_EQ(g.log.all(), (std::vector<std::string>{"发现boss", "被boss打死了", "发现boss", "被boss打死了", "发现boss",
                                                     "世界boss已经结束"}));
    // No walking while dead: the first step after each death comes after the revival.
    for (const sim::GameEvent& death : g.EventsStartingWith("killed by the world boss"))
        for (const sim::GameEvent& e : g.EventsStartingWith("click 900,190"))
            if (e.ms > death.ms) {
                EXPECT_GE(e.ms, death.ms + sim::BossReviveMs);
                break;
            }
}

// The damage table goes with the event: the fight ends through its end check, also when the boss
// never showed and the search phase only walked.
TEST(TimedEventsBoss, EndsWhenTheDamageTableHasGoneAlsoWithoutTheBoss) {
    for (const bool appears : {true, false}) {
        SCOPED_TRACE(appears ? "boss fought" : "boss never shown");
        TimedEventsBot g;
        g.Change([&](GameState& s) { sim::InWorldBossInstance(s, platform::MonotonicMs(), BossAt(0, 0, 3, appears)); });
        const int64_t start = platform::MonotonicMs();
        ASSERT_TRUE(g.Run(FightWorldBoss, 10 * 60'000));
        const int64_t ended = platform::MonotonicMs() - start;
        EXPECT_GE(ended, 3 * 60'000);
        EXPECT_LE(ended, 3 * 60'000 + 30'000);
        EXPECT_EQ(g.log.count("发现boss") > 0, appears);
        EXPECT_EQ(g.log.all().back(), "世界boss已经结束");
        EXPECT_FALSE(g.State().timed.boss.inside);
        if (!appears) {
            EXPECT_GE(g.EventsStartingWith("click 900,190").size(), 600u);
        }
    }
}

// A notice of the game's own popping up in the fight is first taken for the death notice; it does
// not go by itself, and the watcher that would close it is the one fighting: after a minute the
// fight closes it and goes on to the event's end.
TEST(TimedEventsBoss, AnotherNoticeInTheFightIsClosedAfterAMinute) {
    TimedEventsBot g;
    g.Change([](GameState& s) {
        sim::InWorldBossInstance(s, platform::MonotonicMs(), BossAt(0, 0, 4), sim::BossCloseDistance);
        sim::ShowNotice(s, "系统维护将在稍后进行，请留意公告");
    });
    ASSERT_TRUE(g.Run(FightWorldBoss, 10 * 60'000));
    EXPECT_EQ(g.log.count("关闭提示"), 1);
    EXPECT_EQ(g.log.all().back(), "世界boss已经结束");
}

// A notice is closed at most once, by the close button recognised on it, and waited for no longer
// than two minutes. A death notice that lasts longer than a minute has no button: nothing is
// pressed on it, and the fight goes on after the revival. Another notice whose close is lost (the
// game takes no clicks from the event's end on) stays: it is left open, and the fight ends with
// the event.
TEST(TimedEventsBoss, NoticeIsClosedOnceByItsCloseButtonAndWaitedForAtMostTwoMinutes) {
    const struct {
        const char* what;
        int reviveMs;
        bool otherNotice;
        int clicks;  // on the notice's right-hand button
    } cases[] = {
        {"a death notice of 90 s", 90'000, false, 0},
        {"another notice whose close is lost", sim::BossReviveMs, true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TimedEventsBot g;
        g.Change([&](GameState& s) {
            sim::InWorldBossInstance(s, platform::MonotonicMs(), BossAt(0, 0, 4), sim::BossCloseDistance);
            s.timed.bossReviveMs = c.reviveMs;
            if (c.otherNotice) sim::ShowNotice(s, "系统维护将在稍后进行，请留意公告");
            else s.timed.silentBossSkills = true;
        });
        ASSERT_TRUE(g.Run(FightWorldBoss, 12 * 60'000, [&] {
            if (c.otherNotice && !g.State().timed.boss.on) g.Change([](GameState& s) { s.faults.lostClickPercent = 100; });
            return false;
        }));
        EXPECT_EQ(ClicksOnNoticeRightButton(g), c.clicks);
        EXPECT_EQ(g.log.count("关闭提示"), c.clicks);
        EXPECT_EQ(g.log.count("被boss打死了"), 1);
        EXPECT_EQ(g.State().timed.boss.deaths, c.otherNotice ? 0 : 1);
        EXPECT_EQ(g.log.all().back(), "世界boss已经结束");
    }
}
