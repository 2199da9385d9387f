// The world's processes in time and what each clickable element does.
#include <algorithm>
#include <cmath>

#include "sim/chains.h"
#include "sim/courses.h"
#include "sim/dungeons.h"
#include "sim/escort.h"
#include "sim/game.h"
#include "sim/interface.h"
#include "sim/pet_paradise.h"
#include "sim/quests.h"
#include "sim/story.h"
#include "sim/timed_events.h"
#include "sim/trade.h"
#include "sim/trial_ranking.h"
#include "sim/world_map.h"

namespace sim {
namespace {

// Starts a walk or a teleport towards a quest's point unless AlreadyUnderWay reports this trip as
// already going. AdvanceWorld then interpolates the position and calls Arrive once travelEnd has
// passed.
void Travel(GameState& s, const TrackedQuest& q, Point to, bool teleport, int64_t now) {
    if (AlreadyUnderWay(s, q, to, teleport)) return;
    if (s.dialog.open && s.position != to) {  // walking away from the NPC closes its dialog
        s.dialog = NpcDialog{};
        Record(s, now, "dialog closed: walked away");
    }
    s.travelling = true;
    s.travelFrom = s.position;
    s.travelTo = to;
    s.travelStart = now;
    const double distance = std::hypot(double(to.x - s.position.x), double(to.y - s.position.y));
    // A walk lasts distance * 1000 / WalkUnitsPerSecond ms, but at least 200 ms, and a teleport
    // lasts TeleportMs; both pass through AtSpeed.
    s.travelEnd = now + AtSpeed(s, teleport ? TeleportMs : std::max<int64_t>(200, int64_t(distance * 1000 / WalkUnitsPerSecond)));
    s.travelQuest = q.id;
    // Leaving cancels any pending fight.
    s.fightEnd = -1;
    s.worldMap.standingAt.clear();  // walking away ends a talk: the trade NPC's dialog, a shop
    Record(s, now, std::string(teleport ? "teleport to " : "walk to ") + q.target);
}

void OpenQuestDialog(GameState& s, const TrackedQuest& q, int64_t now) {
    s.dialog = NpcDialog{};
    s.dialog.open = true;
    s.dialog.quest = q.id;
    s.dialog.npc = q.target;
    // Richness runs from 30 to 69 with the ring: ring 3 gives 30 + 21 = 51.
    s.dialog.richness = 30 + (q.ring * 7) % 40;
    s.dialog.openedMs = now;
    s.offers.open = false;  // one window at a time
    Record(s, now, "dialog " + q.target);
}

// Puts the character exactly on the target and resolves the quest it travelled for: a step
// schedules a fight FightMs later, and other stages open the NPC's dialog. Nothing follows when
// the quest is gone, the place is not the quest's, or StoryArrival takes the arrival over.
void Arrive(GameState& s, int64_t at) {
    s.travelling = false;
    s.position = s.travelTo;
    TrackedQuest* q = QuestById(s, s.travelQuest);
    s.travelQuest = -1;
    if (!q) return;
    Record(s, at, "arrived at " + q->target);
    if (!ArrivedWhereQuestIs(*q, s.position) || StoryArrival(s, *q, at)) return;
    if (q->stage == QuestStage::Step) {
        s.fightEnd = at + AtSpeed(s, FightMs);
        s.fightQuest = q->id;
    } else {
        OpenQuestDialog(s, *q, at);
    }
}

// Ends the fight and turns the quest back towards its giver.
void FinishFight(GameState& s, int64_t at) {
    s.fightEnd = -1;
    TrackedQuest* q = QuestById(s, s.fightQuest);
    s.fightQuest = -1;
    if (!q) return;
    Record(s, at, q->stepKind + " done: " + q->target);
    SetReturnToGiver(*q);
}

// The quest option of an NPC dialog: take the step, or hand the ring in.
void AnswerTask(GameState& s, int64_t now) {
    TrackedQuest* q = QuestById(s, s.dialog.quest);
    // The dialog closes first, whatever the quest's stage.
    s.dialog = NpcDialog{};
    if (!q) return;
    if (q->stage == QuestStage::ToGiver) {
        Record(s, now, "accepted " + q->name + " ring " + std::to_string(q->ring));
        SetStep(*q);
        return;
    }
    if (q->stage != QuestStage::HandIn) return;
    Record(s, now, "handed in " + q->name + " ring " + std::to_string(q->ring));
    // Ring 3 earns 1000 + 300 = 1300 silver.
    s.silver += 1000 + 100 * q->ring;
    // The panel entry's count rises, capped at its limit.
    if (PanelEntry* entry = PanelEntryForTag(s, q->tag)) entry->done = std::min(entry->limit, entry->done + 1);
    if (q->tag == "主") {
        s.cutSceneEnd = now + CutSceneMs;
        Record(s, now, "cut-scene");
    }
    // Past its last ring the quest leaves the tracker, and the scroll is clamped so that it still
    // points into the shorter list.
    if (++q->ring > q->limit) {
        Record(s, now, "finished " + q->name);
        const int id = q->id;
        s.tracker.erase(std::remove_if(s.tracker.begin(), s.tracker.end(), [&](const TrackedQuest& t) { return t.id == id; }),
                        s.tracker.end());
        s.trackerScroll = std::clamp(s.trackerScroll, 0, std::max(0, int(s.tracker.size()) - 1));
        return;
    }
    // Otherwise the next ring starts, or the quest falls back to a plain step.
    if (!StartNextRing(s, *q, now)) SetStep(*q);
}

// The index is checked against the current tab's list, and the dungeon tab hands everything to
// DungeonGo.
void PanelGo(GameState& s, int index, int64_t now) {
    auto& list = s.panelTab == 0 ? s.dailies : s.dungeons;
    if (index < 0 || index >= int(list.size())) return;
    PanelEntry& entry = list[size_t(index)];
    if (s.panelTab == 1) {
        DungeonGo(s, index, now);
        return;
    }
    if (entry.done >= entry.limit) {
        Record(s, now, "no more today: " + entry.name);
        return;
    }
    if (entry.name == EscortEntryName) {
        EscortGo(s, now);
        return;
    }
    // A tracked quest with the entry's tag is reused; otherwise one is created at ring done + 1,
    // so with two done it starts at ring 3.
    auto tracked = std::find_if(s.tracker.begin(), s.tracker.end(), [&](const TrackedQuest& q) { return q.tag == entry.tag; });
    if (tracked == s.tracker.end()) {
        s.tracker.push_back(NewQuest(s, entry.tag, entry.name, entry.done + 1, entry.limit));
        tracked = s.tracker.end() - 1;
        Record(s, now, "accepted from panel " + entry.name);
    }
    // Heads for the step's place in the step stage, and for the giver otherwise.
    Travel(s, *tracked, tracked->stage == QuestStage::Step ? tracked->place : tracked->giver, false, now);
}

void TrackerTravel(GameState& s, int index, bool teleport, int64_t now) {
    if (index < 0 || index >= int(s.tracker.size())) return;
    const TrackedQuest& q = s.tracker[size_t(index)];
    Travel(s, q, q.stage == QuestStage::Step ? q.place : q.giver, teleport, now);
}

void Upgrade(GameState& s, bool payGold, int64_t now) {
    // Upgrading with neither items nor gold asks for gold first; GoldConfirm comes back here with
    // payGold set.
    if (!payGold && s.upgradeItems <= 0) {
        s.dialog.goldPrompt = true;
        Record(s, now, "gold prompt");
        return;
    }
    // Each upgrade costs 20 gold or one item and adds 20 richness, capped at 99: 85 becomes 99.
    if (payGold) s.gold -= 20; else --s.upgradeItems;
    s.dialog.goldPrompt = false;
    s.dialog.richness = std::min(99, s.dialog.richness + 20);
    Record(s, now, payGold ? "reward upgraded with gold" : "reward upgraded");
}

void ChooseOffer(GameState& s, int index, int64_t now) {
    if (index < 0 || index >= int(s.offers.offers.size())) return;
    if (ChooseBountyOffer(s, index, now)) return;
    // Copied before the dialog is reset, because the reset empties the offers a reference would
    // point into.
    const Offer offer = s.offers.offers[size_t(index)];
    s.offers = OfferDialog{};
    s.tracker.push_back(NewQuest(s, offer.tag, offer.name, 1, 1));
    SetStep(s.tracker.back());
    Record(s, now, "chose " + offer.name + " silver " + std::to_string(offer.silver));
}

// A choice of -1 is the confirm button: it records no choice and only re-checks the selected
// answer.
void AnswerQuiz(GameState& s, int choice, int64_t now) {
    Quiz& quiz = s.quiz;
    if (quiz.current >= int(quiz.questions.size())) return;
    if (choice >= 0) {
        quiz.selected = choice;
        if (choice != quiz.questions[size_t(quiz.current)].answer) ++quiz.wrong;
        Record(s, now, "quiz choice " + std::to_string(choice));
    }
    // A correct selection schedules the next question NextQuestionMs later, once; AdvanceWorld
    // then counts it as correct and moves on.
    if (quiz.selected == quiz.questions[size_t(quiz.current)].answer && quiz.nextAt < 0)
        quiz.nextAt = now + NextQuestionMs;
}

}  // namespace

void Record(GameState& s, int64_t nowMs, std::string what) {
    // A long real-time demo must not grow without bound: the older half goes.
    if (s.events.size() >= MaxGameEvents) s.events.erase(s.events.begin(), s.events.begin() + long(MaxGameEvents / 2));
    s.events.push_back({nowMs, std::move(what)});
}

// Runs the subsystems' own advances first, so an arrival that AdvanceWorldMap registers reaches
// AdvanceTrade in the same call. It then fires the timed processes due by now in time order, and
// finally moves a travelling character.
void AdvanceWorld(GameState& s, int64_t now) {
    AdvanceEscort(s, now);
    AdvanceWorldMap(s, now);
    AdvanceTrade(s, now);
    AdvanceCourse(s, now);
    AdvanceDungeon(s, now);
    AdvanceTimedEvents(s, now);
    while (true) {
        // The earliest pending process that is due.
        int64_t* due[] = {&s.panelOpensAt, s.travelling ? &s.travelEnd : nullptr, &s.fightEnd, &s.quiz.nextAt, &s.cutSceneEnd};
        int64_t* first = nullptr;
        for (int64_t* t : due)
            if (t && *t >= 0 && *t <= now && (!first || *t < *first)) first = t;
        // Each handler clears or moves its timer, so the loop ends. An arrival may set a fight
        // that is already due, and the next round finishes it in the same call.
        if (!first) break;
        const int64_t at = *first;
        if (first == &s.panelOpensAt) {
            s.panelOpensAt = -1;
            s.panelOpen = true;
            s.panelOpenedMs = at;
            Record(s, at, "activity panel opened");
        } else if (first == &s.travelEnd) {
            Arrive(s, at);
        } else if (first == &s.fightEnd) {
            FinishFight(s, at);
        } else if (first == &s.cutSceneEnd) {
            s.cutSceneEnd = -1;
            Record(s, at, "cut-scene over");
        } else {
            s.quiz.nextAt = -1;
            s.quiz.selected = -1;
            ++s.quiz.correct;
            ++s.quiz.current;
            Record(s, at, "quiz next question");
        }
    }
    AdvanceStory(s, now);
    AdvancePetParadise(s, now);
    if (s.travelling) {  // on the way: where the character is now
        // f is the share of the trip that has elapsed: halfway from (0,0) to (100,40) gives
        // (50,20). The max keeps a zero-length trip from dividing by zero.
        const double f = double(now - s.travelStart) / double(std::max<int64_t>(1, s.travelEnd - s.travelStart));
        s.position = {s.travelFrom.x + int(std::lround((s.travelTo.x - s.travelFrom.x) * f)),
                      s.travelFrom.y + int(std::lround((s.travelTo.y - s.travelFrom.y) * f))};
    }
}

void DoAction(GameState& s, Action action, int index, int64_t now) {
    if (s.dead && action != Action::Revive) return;  // a dead character does nothing but revive
    // While a cut-scene runs, only SkipCutScene gets through.
    if (s.cutSceneEnd >= 0 && action != Action::SkipCutScene) return;
    switch (action) {
        case Action::None: break;
        case Action::OpenActivityPanel:
            // Opening is delayed by PanelOpenMs plus the fault delay. A click while the panel is
            // pending or open schedules nothing new but is still logged.
            if (!s.panelOpen && s.panelOpensAt < 0) s.panelOpensAt = now + PanelOpenMs + s.faults.panelLateMs;
            Record(s, now, "activity icon");
            break;
        case Action::ClosePanel:
            s.panelOpen = false;
            s.panelOpensAt = -1;
            Record(s, now, "activity panel closed");
            break;
        case Action::PanelTab:
            // Any index other than 1 selects tab 0.
            s.panelTab = index == 1 ? 1 : 0;
            Record(s, now, "panel tab " + std::to_string(s.panelTab));
            break;
        case Action::PanelGo: PanelGo(s, index, now); break;
        case Action::TrackerLink: TrackerTravel(s, index, false, now); break;
        case Action::TrackerBoots: TrackerTravel(s, index, true, now); break;
        case Action::ScrollUp: s.trackerScroll = std::max(0, s.trackerScroll - 1); break;
        case Action::ScrollDown:
            // Scrolling stops once the last TrackerVisibleRows quests are shown, and stays at 0
            // when they all fit.
            s.trackerScroll = std::min(std::max(0, int(s.tracker.size()) - TrackerVisibleRows), s.trackerScroll + 1);
            break;
        case Action::DialogTask: AnswerTask(s, now); break;
        case Action::UpgradeReward: Upgrade(s, false, now); break;
        case Action::GoldConfirm: Upgrade(s, true, now); break;
        case Action::GoldCancel:
            s.dialog.goldPrompt = false;
            Record(s, now, "gold prompt cancelled");
            break;
        case Action::DialogButton:
            if (IsBountyDialog(s, QuestStage::HandIn)) {  // the bounty board takes the ring back
                AnswerTask(s, now);
                break;
            }
            // At a bounty giver the button opens the board's offers; any other dialog just closes.
            if (IsBountyDialog(s, QuestStage::ToGiver)) {
                OpenBountyOffers(s, now);
                break;
            }
            s.dialog = NpcDialog{};
            Record(s, now, "dialog button");
            break;
        case Action::ClaimReward:
            // Each slot pays once; an out-of-range or already claimed slot is ignored.
            if (index >= 0 && index < int(s.offers.slots.size()) && !s.offers.slots[size_t(index)].claimed) {
                s.offers.slots[size_t(index)].claimed = true;
                s.silver += s.offers.slots[size_t(index)].reward;
                Record(s, now, "reward claimed " + std::to_string(index));
            }
            break;
        case Action::CompleteNow: Record(s, now, "complete now " + std::to_string(index)); break;
        case Action::ChooseOffer: ChooseOffer(s, index, now); break;
        case Action::QuizChoice: AnswerQuiz(s, index, now); break;
        case Action::QuizConfirm: AnswerQuiz(s, -1, now); break;
        case Action::SkipCutScene:
            s.cutSceneEnd = -1;
            Record(s, now, "cut-scene skipped");
            break;
        case Action::Escort: EscortAction(s, index, now); break;
        case Action::GuildAccept: GuildAccept(s, now); break;
        case Action::Map: MapAction(s, index, now); break;
        case Action::Trade: TradeAction(s, index, now); break;
        case Action::Course: CourseAction(s, index, now); break;
        case Action::Dungeon: DungeonAction(s, index, now); break;
        case Action::Story: StoryAction(s, index, now); break;
        case Action::PetParadise: PetParadiseAction(s, index, now); break;
        case Action::TimedEvent: TimedEventAction(s, index, now); break;
        case Action::TrialRanking: TrialRankingAction(s, index, now); break;
        case Action::Revive:
            s.dead = false;
            Record(s, now, "revived");
            break;
    }
}

}  // namespace sim
