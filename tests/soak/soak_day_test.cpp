// What a soak day owes: the limits of a day long enough to play them, the offers whose window lay
// in its span and out of the time the game was away.
#include <gtest/gtest.h>

#include <map>

#include "sim/scenarios.h"
#include "sim/story.h"
#include "soak/soak_day.h"

namespace {

using soak::DayRecord;
using soak::Offer;
using soak::OfferKind;
using soak::Owed;

std::map<std::string, Owed> ByName(const std::vector<Owed>& owes) {
    std::map<std::string, Owed> out;
    for (const Owed& o : owes) out[o.what] = o;
    return out;
}

DayRecord LateMorningStart() {
    DayRecord day;
    sim::StandardPanel(day.start);
    sim::StoryAt(day.start, 8);  // level 26
    day.end = day.start;
    day.end.level = 37;
    day.span = {11 * 60, 24 * 60};
    return day;
}

}  // namespace

TEST(SoakDay, ALongDayOwesWhatTheGameLeftOfEachLimit) {
    DayRecord day = LateMorningStart();
    sim::SetDailyDone(day.start, "周", 90);
    sim::SetDailyDone(day.start, "护", 1);
    day.start.trade.doneToday = 2;
    day.start.petParadise.cleared[1][0] = true;
    day.done.rings = {{"每周循环", 10}, {"每日循环", 19}};
    day.done.escorts = 2;
    day.done.tradeRuns = 4;
    const auto owes = ByName(soak::DayOwes(day));
    const struct {
        const char* what;
        int owed, done;
    } cases[] = {
        {"每日珍品", 20, 0}, {"每日进修", 10, 0}, {"每日循环", 20, 19}, {"每周循环", 10, 10}, {"每日公会", 10, 0},
        {"每日护送", 2, 2},  {"跑商", 4, 4},
        {"日常副本", 17, 0},   // the level-37 dungeons of the dispatcher's table: 2+1+2+3+3+3+2+1
        {"宠物天堂", 3, 0},    // hero stages 30, 32, 34, 36, one cleared today
        {"主线到等级墙", 1, 0},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(owes.count(c.what), 1u) << c.what;
        EXPECT_EQ(owes.at(c.what).owed, c.owed) << c.what;
        EXPECT_EQ(owes.at(c.what).done, c.done) << c.what;
    }
    day.end.story.quest = sim::StoryQuestCount - 1;
    EXPECT_EQ(ByName(soak::DayOwes(day)).at("主线到等级墙").done, 1);
}

// Pet paradise's second page is played only when the first gave more than one stage.
TEST(SoakDay, PetParadiseOwesPageTwoOnlyAfterMoreThanOneStageOfPageOne) {
    DayRecord day = LateMorningStart();
    const struct {
        int level;
        int owed;
    } cases[] = {{29, 0}, {31, 1}, {52, 12}, {54, 13}, {80, 24}};
    for (const auto& c : cases) {
        day.end.level = c.level;
        EXPECT_EQ(ByName(soak::DayOwes(day)).at("宠物天堂").owed, c.owed) << c.level;
    }
    day.end.level = 54;
    for (int stage = 1; stage < 12; ++stage) day.start.petParadise.cleared[1][size_t(stage)] = true;
    EXPECT_EQ(ByName(soak::DayOwes(day)).at("宠物天堂").owed, 1);  // stage 0 alone: page two stays unplayed
}

// The soak's last hour, or a day mostly lost to faults: no limit is owed, only what the game
// offered in it, whole and out of the time away.
TEST(SoakDay, AShortDayOwesOnlyTheOffersWhoseWindowItHeld) {
    DayRecord day = LateMorningStart();
    day.span = {0, 60};
    day.offers = {
        {OfferKind::Chest, {10, 40}},       // owed
        {OfferKind::BagGift, {45, 75}},     // its window runs past the day's end
        {OfferKind::Quiz, {5, 25}, 20},     // owed: its twenty questions
        {OfferKind::Chest, {30, 60}},       // lies in the time away
    };
    day.away = {{50, 58}};
    day.done.chestsClosed = 1;
    day.done.quizAnswers = 12;
    const std::vector<Owed> owes = soak::DayOwes(day);
    const auto byName = ByName(owes);
    EXPECT_EQ(byName.count("每日循环"), 0u);
    EXPECT_EQ(byName.count("跑商"), 0u);
    EXPECT_EQ(byName.at("宝箱界面").owed, 1);
    EXPECT_EQ(byName.at("宝箱界面").done, 1);
    EXPECT_EQ(byName.at("背包礼物").owed, 0);
    EXPECT_EQ(byName.at("答题").owed, 20);
    EXPECT_EQ(byName.at("答题").done, 12);
    EXPECT_EQ(byName.count("世界boss"), 0u);  // none offered
}

// While the watcher runs a map event to its hour's end, a bag gift or a chest window waits: its
// time runs from the event's end.
TEST(SoakDay, AnOfferDuringAMapEventIsOwedItsTimeAfterTheEvent) {
    DayRecord day = LateMorningStart();
    day.span = {11 * 60, 13 * 60};
    day.offers = {{OfferKind::MapEvent, {12 * 60, 13 * 60}}, {OfferKind::BagGift, {12 * 60 + 30, 13 * 60}}};
    EXPECT_EQ(ByName(soak::DayOwes(day)).at("背包礼物").owed, 0);
    day.span.to = 13 * 60 + 29;
    EXPECT_EQ(ByName(soak::DayOwes(day)).at("背包礼物").owed, 0);
    day.span.to = 13 * 60 + 30;
    EXPECT_EQ(ByName(soak::DayOwes(day)).at("背包礼物").owed, 1);
}

// Time away counts against the day's length: thirteen hours less ten away owe no limit, and a
// shout for every other interval of the three hours left.
TEST(SoakDay, TimeAwayShortensTheDay) {
    DayRecord day = LateMorningStart();
    day.shoutEverySeconds = 30;
    EXPECT_EQ(ByName(soak::DayOwes(day)).count("每日循环"), 1u);
    EXPECT_EQ(ByName(soak::DayOwes(day)).at("自动喊话").owed, 13 * 60);
    day.away = {{11 * 60, 21 * 60}};
    EXPECT_EQ(ByName(soak::DayOwes(day)).count("每日循环"), 0u);
    EXPECT_EQ(ByName(soak::DayOwes(day)).at("自动喊话").owed, 3 * 60);
}
