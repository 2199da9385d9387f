#include <gtest/gtest.h>

#include "game_fixture.h"
#include "sim/dungeon_interior.h"
#include "sim/dungeons.h"
#include "sim/escort.h"
#include "sim/story.h"
#include "sim/timed_events.h"

using sim::GameState;

namespace {

// How long each kind of process takes from its start, at the game's speed.
struct Lengths {
    int64_t walk = 0;
    int64_t fight = 0;
    int64_t escortStage = 0;
    int64_t worldTravelToEdge = 0;
    int64_t dungeonWalk = 0;
    int64_t dungeonKill = 0;
    int64_t panelOpening = 0;
};

Lengths Measure(int speed) {
    Lengths l;
    const int64_t now = 1000;
    GameState s;
    s.speed = speed;
    sim::StandardPanel(s);
    s.position = {0, 0};
    sim::TrackQuest(s, "日", "每日循环", 1, 20, sim::QuestStage::Step);
    s.tracker[0].place = {2000, 0};  // ten seconds' walk at the normal pace
    sim::DoAction(s, sim::Action::TrackerLink, 0, now);
    l.walk = s.travelEnd - now;
    sim::AdvanceWorld(s, s.travelEnd);
    l.fight = s.fightEnd - s.travelEnd;

    sim::EscortOffered(s, 0, 0);
    sim::DoAction(s, sim::Action::Escort, int(sim::EscortButton::Start), now);
    l.escortStage = s.escort.dueAt - now;

    sim::DoAction(s, sim::Action::Map, sim::MapIndex(sim::MapButton::Place, 0), now);
    l.worldTravelToEdge = s.worldMap.walk.end - now;

    sim::Interior in;
    sim::InteriorKnobs knobs;
    knobs.killMs = 2000;
    sim::EnterInterior(s, in, "a dungeon", sim::CounterLayout::OneCounter, 1, 0, false, knobs, {0, 0}, {0, 0}, now);
    s.autoFight = true;
    sim::AdvanceInterior(s, in, now + 10000);
    l.dungeonKill = in.clearedAt - now;

    s.position = {0, 0};
    sim::DungeonGo(s, 0, now);
    l.dungeonWalk = s.dungeon.walkEnd - now;

    sim::DoAction(s, sim::Action::OpenActivityPanel, 0, now);
    l.panelOpening = s.panelOpensAt - now;
    return l;
}

}  // namespace

TEST(Speed, WalksFightsTravelAndTheEscortRouteTakeTheirTimeOverTheSpeed) {
    const Lengths normal = Measure(1);
    EXPECT_EQ(normal.walk, 10000);
    EXPECT_EQ(normal.fight, sim::FightMs);
    EXPECT_EQ(normal.escortStage, sim::EscortRoute[0].ms);
    EXPECT_EQ(normal.worldTravelToEdge, sim::ToMapEdgeMs);
    EXPECT_EQ(normal.dungeonKill, 2000);
    EXPECT_GT(normal.dungeonWalk, 1000);

    const Lengths quick = Measure(4);
    EXPECT_EQ(quick.walk, normal.walk / 4);
    EXPECT_EQ(quick.fight, normal.fight / 4);
    EXPECT_EQ(quick.escortStage, normal.escortStage / 4);
    EXPECT_EQ(quick.worldTravelToEdge, normal.worldTravelToEdge / 4);
    EXPECT_EQ(quick.dungeonKill, normal.dungeonKill / 4);
    EXPECT_EQ(quick.dungeonWalk, normal.dungeonWalk / 4);
    // What the player's eye and hand wait for keeps its pace.
    EXPECT_EQ(quick.panelOpening, normal.panelOpening);
}

namespace {

struct StoryAndBoss {
    int64_t storyFight = 0;
    int64_t storyEscort = 0;
    int64_t bossEvent = 0;
    int64_t bossAppears = 0;
    int64_t firstAlert = 0;   // after the boss appeared
    int64_t alertLead = 0;    // from an alert to its skill
    int64_t alertEvery = 0;   // from one alert to the next
};

StoryAndBoss MeasureStoryAndBoss(int speed) {
    StoryAndBoss l;
    const int64_t now = 1000;
    GameState s;
    s.speed = speed;
    sim::StandardPanel(s);
    sim::StoryQuestTaken(s, 1);  // a fight with the wolves
    sim::StoryArrival(s, s.tracker.front(), now);
    l.storyFight = s.fightEnd - now;

    sim::StoryQuestTaken(s, 11);  // the fairy's escort
    sim::StoryArrival(s, s.tracker.front(), now);
    sim::DoAction(s, sim::Action::Escort, int(sim::EscortButton::Start), now);
    sim::AdvanceStory(s, now);
    l.storyEscort = s.story.escortEnd - now;

    sim::AnnounceWorldBoss(s, now, {0, 0, sim::CalendarKind::WorldBoss, "", 20, 0});
    const sim::WorldBoss b = s.timed.boss;
    l.bossEvent = b.endMs - now;
    l.bossAppears = b.appearsAt - now;
    l.firstAlert = b.alertAt - b.appearsAt;
    l.alertLead = b.skillAt - b.alertAt;
    sim::AdvanceTimedEvents(s, b.skillAt);
    l.alertEvery = s.timed.boss.alertAt - b.alertAt;
    return l;
}

}  // namespace

// The story's fights and escort and the world boss's event follow the speed; the warning before
// the boss's skills and the time between them keep their length, the time a player has to run
// and come back.
TEST(Speed, TheStoryAndTheWorldBossAtTheSpeed) {
    const StoryAndBoss normal = MeasureStoryAndBoss(1);
    EXPECT_EQ(normal.storyFight, sim::FightMs);
    EXPECT_GT(normal.storyEscort, 0);
    EXPECT_EQ(normal.bossEvent, 20 * 60'000);
    EXPECT_EQ(normal.bossAppears, sim::BossAppearsAfterMs);
    EXPECT_EQ(normal.firstAlert, sim::BossFirstAlertMs);
    EXPECT_EQ(normal.alertLead, sim::BossAlertLeadMs);
    EXPECT_EQ(normal.alertEvery, sim::BossAlertEveryMs);

    const StoryAndBoss quick = MeasureStoryAndBoss(5);
    EXPECT_EQ(quick.storyFight, normal.storyFight / 5);
    EXPECT_EQ(quick.storyEscort, normal.storyEscort / 5);
    EXPECT_EQ(quick.bossEvent, normal.bossEvent / 5);
    EXPECT_EQ(quick.bossAppears, normal.bossAppears / 5);
    EXPECT_EQ(quick.firstAlert, normal.firstAlert / 5);
    EXPECT_EQ(quick.alertLead, normal.alertLead);
    EXPECT_EQ(quick.alertEvery, normal.alertEvery);
}
