/*
 * Turns a read-only sim::GameState into the key=value report that the browser's report and events
 * commands write. Two helpers give each quest stage and escort phase a fixed word, with "?" for
 * any value outside the listed cases. A third helper writes the two lines of each activity-panel
 * entry. WriteGameReport then walks the state section by section in a fixed order, writes flags as
 * 0 or 1, and ends with the event count and the newest events.
 */
#include "browser/game_report.h"

#include <algorithm>

#include "sim/dungeons.h"
#include "sim/pet_paradise.h"
#include "sim/story.h"
#include "sim/timed_events.h"

namespace testbrowser {
namespace {

// Falls back to "?" when the stage holds a value outside the three cases, so the report line never
// lacks a value.
const char* StageName(sim::QuestStage stage) {
    switch (stage) {
        case sim::QuestStage::ToGiver: return "to-giver";
        case sim::QuestStage::Step: return "step";
        case sim::QuestStage::HandIn: return "hand-in";
    }
    return "?";
}

const char* EscortPhaseName(sim::EscortPhase phase) {
    switch (phase) {
        case sim::EscortPhase::None: return "none";
        case sim::EscortPhase::ToGiver: return "to-giver";
        case sim::EscortPhase::Offered: return "offered";
        case sim::EscortPhase::OnRoute: return "on-route";
        case sim::EscortPhase::WaitContinue: return "wait-continue";
    }
    return "?";
}

// Writes two lines per entry under the given prefix: the count done, then its limit. An entry 每日进修
// with 10 done and a limit of 10 under "daily." gives daily.每日进修=10 and daily.每日进修.limit=10.
void Entries(std::ostream& out, const char* prefix, const std::vector<sim::PanelEntry>& entries) {
    for (const sim::PanelEntry& e : entries) {
        out << prefix << e.name << '=' << e.done << '\n';
        out << prefix << e.name << ".limit=" << e.limit << '\n';
    }
}

}  // namespace

void WriteGameReport(const sim::GameState& s, std::ostream& out, size_t lastEvents) {
    out << "width=" << s.width << "\nheight=" << s.height << "\nspeed=" << s.speed << '\n';
    out << "level=" << s.level << "\nsilver=" << s.silver << "\ngold=" << s.gold << "\nupgrade_items=" << s.upgradeItems
        << "\ndead=" << (s.dead ? 1 : 0) << "\nposition_x=" << s.position.x << "\nposition_y=" << s.position.y
        << "\ntravelling=" << (s.travelling ? 1 : 0) << '\n';
    out << "panel_open=" << (s.panelOpen ? 1 : 0) << "\ndialog_open=" << (s.dialog.open ? 1 : 0)
        << "\noffers_open=" << (s.offers.open ? 1 : 0) << '\n';
    Entries(out, "daily.", s.dailies);
    Entries(out, "dungeon.", s.dungeons);
    out << "tracker=" << s.tracker.size() << '\n';
    for (const sim::TrackedQuest& q : s.tracker)
        out << "quest." << q.tag << ".ring=" << q.ring << "\nquest." << q.tag << ".limit=" << q.limit << "\nquest." << q.tag
            << ".stage=" << StageName(q.stage) << '\n';
    const sim::Escort& e = s.escort;
    out << "escort_phase=" << EscortPhaseName(e.phase) << "\nescort_grade=" << e.grade << "\nescort_refreshes=" << e.refreshes
        << "\nescort_refresh_items=" << e.refreshItems << '\n';
    const sim::Interior& in = s.dungeon.interior;
    out << "dungeon_inside=" << (in.inside ? 1 : 0) << "\ndungeon_last=" << in.name << "\ndungeon_left=" << in.leftHow
        << "\ndungeon_deaths=" << in.deaths << '\n';
    const sim::PetParadise& p = s.petParadise;
    // Counts only row 1 of the stage tables, the hero row. A stage is open when the character's
    // level reaches that stage's required level, and each bool comparison adds 1 or 0.
    int heroOpen = 0, heroCleared = 0;
    for (int stage = 0; stage < sim::PetStageCount; ++stage) {
        heroOpen += s.level >= sim::PetStageLevel(1, stage);
        heroCleared += p.cleared[1][size_t(stage)];
    }
    out << "pet_panel_open=" << (p.panelOpen ? 1 : 0) << "\npet_inside=" << (p.interior.inside ? 1 : 0)
        << "\npet_hero_open=" << heroOpen << "\npet_hero_cleared=" << heroCleared << '\n';
    const sim::Trade& t = s.trade;
    out << "trade_done=" << t.doneToday << "\ntrade_under_way=" << (t.underWay ? 1 : 0) << "\ntrade_money=" << t.money
        << '\n';
    const sim::WorldMap& m = s.worldMap;
    out << "world_map_open=" << (m.open ? 1 : 0) << "\nscene_map_open=" << (m.sceneMapOpen ? 1 : 0) << "\ncity=" << m.city
        << '\n';
    out << "quiz_open=" << (s.quiz.open ? 1 : 0) << "\nquiz_questions=" << s.quiz.questions.size()
        << "\nquiz_current=" << s.quiz.current << "\nquiz_correct=" << s.quiz.correct << '\n';
    out << "trial_places=" << s.trialRanking.placesTaken << '\n';
    const sim::Story& story = s.story;
    std::string storyStep;
    // Takes the step kind of the tracked quest whose id is the story's. When several entries share
    // that id the last one wins, and when none matches the line stays empty.
    for (const sim::TrackedQuest& q : s.tracker)
        if (q.id == story.trackedId) storyStep = q.stepKind;
    // A negative quest index writes an empty name, so StoryQuests is indexed only for quest 0 and
    // up.
    out << "story_quest=" << story.quest << "\nstory_name=" << (story.quest >= 0 ? sim::StoryQuests[story.quest].name : "")
        << "\nstory_step=" << storyStep << "\nstory_dungeons=" << story.dungeon.visits.size()
        << "\nstory_equipped=" << story.equipped.size() << "\nstory_used=" << story.used.size()
        << "\nstory_skills=" << story.skills.size() << "\nstory_collected=" << story.collected
        << "\npet_out=" << (story.petOut ? 1 : 0) << "\nstory_escort_under_way=" << (story.escortEnd >= 0 ? 1 : 0) << '\n';
    const sim::TimedEvents& timed = s.timed;
    out << "boss_on=" << (timed.boss.on ? 1 : 0) << "\nboss_inside=" << (timed.boss.inside ? 1 : 0)
        << "\nbosses_joined=" << timed.bossesJoined << "\nboss_damage=" << timed.boss.damage
        << "\nboss_deaths=" << timed.boss.deaths << "\nboss_skills_escaped=" << timed.boss.skillsEscaped
        << "\nnotices=" << timed.notices.size() << "\nchest_open=" << (timed.chest.open ? 1 : 0)
        << "\nchests_opened=" << timed.chestsOpened << "\nchests_closed=" << timed.chestsClosed << '\n';
    out << "chat_lines=" << s.chat.size() << '\n';
    out << "events=" << s.events.size() << '\n';
    // Writes only the newest events. With 50 events and lastEvents 20, shown is 20 and the loop
    // prints indices 30 to 49 in order. A lastEvents above the count prints all of them, and 0
    // prints none.
    const size_t shown = std::min(s.events.size(), lastEvents);
    for (size_t i = s.events.size() - shown; i < s.events.size(); ++i)
        out << "event=" << s.events[i].ms << ' ' << s.events[i].what << '\n';
}

}  // namespace testbrowser
