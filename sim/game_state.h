// The world of the simulated Velmora: the character, the daily quest lists, the quest tracker,
// the dialogs and windows that are open, the quiz, and the faults asked for by a test.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/types.h"
#include "sim/courses.h"
#include "sim/dungeons.h"
#include "sim/escort.h"
#include "sim/keyboard.h"
#include "sim/pet_paradise.h"
#include "sim/story.h"
#include "sim/timed_events.h"
#include "sim/trade.h"
#include "sim/trial_ranking.h"
#include "sim/world_map.h"

namespace sim {

// What a click on an interface element does.
enum class Action : int {
    None = 0,
    OpenActivityPanel,
    ClosePanel,
    PanelTab,
    PanelGo,
    TrackerLink,
    TrackerBoots,
    ScrollUp,
    ScrollDown,
    DialogTask,
    UpgradeReward,
    DialogButton,
    GoldCancel,
    GoldConfirm,
    ClaimReward,
    CompleteNow,
    ChooseOffer,
    QuizChoice,
    QuizConfirm,
    Revive,
    SkipCutScene,
    Escort,  // the escort's buttons; the index is an EscortButton
    GuildAccept,  // the guild NPC's accept button
    Map,    // the world map and the scene map; the index is a MapIndex
    Trade,  // the trade's buttons and links; the index is a TradeButton
    Course,  // the keyboard courses' clickable parts; the index is a CourseTarget
    Dungeon,  // the daily dungeons' buttons and entrance names; the index as in sim/dungeons.h
    Story,   // the main story's windows and dungeons; the index is a StoryButton
    PetParadise,  // the stage panel and its stages; the index is a PetParadiseButton
    TimedEvent,  // the notices, the boss instance, the chest and bag windows; the index is a TimedTarget
    TrialRanking,  // the trial ranking's icon and buttons; the index is a TrialRankingButton
};

// One line of the activity panel's lists: a quest chain with its count for today.
struct PanelEntry {
    std::string name;  // "每日循环"
    std::string tag;   // the tracker tag of its quests, "日"
    int done = 0;
    int limit = 0;
};

// Where a tracked quest stands: going to its giver, doing its step, or going back to hand in.
enum class QuestStage { ToGiver, Step, HandIn };

struct TrackedQuest {
    int id = 0;
    std::string tag;        // "日", "周", ... and "主" for the main quest
    std::string name;
    int ring = 1;
    int limit = 1;
    QuestStage stage = QuestStage::ToGiver;
    std::string stepKind;   // "击杀", "找到" or "采集", shown in the tracker row
    std::string target;     // the underlined path link
    Point giver;            // world positions of the quest's giver and of its step
    Point place;
};

struct NpcDialog {
    bool open = false;
    int quest = -1;         // id of the tracked quest it is about; -1 for none
    std::string npc;
    int richness = 60;      // reward richness shown beside the upgrade button
    bool goldPrompt = false;
    int64_t openedMs = -1;  // when it opened: a window opened later shows over it
};

struct Offer {
    std::string name;
    std::string tag;
    int64_t silver = 0;
};

// The quest-choice dialog: reward slots first ("领取奖励" or "立即完成"), then the offers.
struct OfferSlot {
    bool finished = false;  // shows "立即完成" instead of "领取奖励"
    bool claimed = false;
    int64_t reward = 1000;
};

struct OfferDialog {
    bool open = false;
    int quest = -1;  // the bounty quest whose next ring is being chosen; -1 for none
    std::vector<OfferSlot> slots;
    std::vector<Offer> offers;
};

struct QuizQuestion {
    std::string question;
    std::vector<std::string> choices;
    int answer = 0;  // index into choices
};

struct Quiz {
    bool open = false;
    std::vector<QuizQuestion> questions;
    int current = 0;
    int selected = -1;
    int correct = 0;
    int wrong = 0;  // choices clicked that were not the answer
    int64_t nextAt = -1;  // when a correct answer moves on to the next question
};

struct Faults {
    int lostClicks = 0;      // so many coming clicks do nothing
    int panelLateMs = 0;     // the activity panel opens this much later than usual
    int redrawLagMs = 0;     // the picture shows the game as it was up to this long ago
    int lostClickPercent = 0;   // this share of all clicks does nothing, chosen by a fixed sequence
    uint32_t lostClickDraw = 1; // state of that sequence
    int64_t frozenUntilMs = -1; // the game hangs until then: its picture stays as it was, input is lost
};

struct GameEvent {
    int64_t ms = 0;
    std::string what;
};

struct GameState {
    int width = 1000;        // client size of the game window, kept by the painter
    int height = 600;

    // The character.
    Point position{120, 85};
    int level = 60;
    int64_t silver = 0;
    int64_t gold = 100;
    int upgradeItems = 3;
    bool dead = false;
    bool autoFight = false;

    // Walks (to quest places and dungeon entrances), world travel, fights (in the world, the
    // story, dungeons and stages), the escort's route (the story's too) and the world boss's event
    // (not the pace of its skills) take 1/speed of their time (a game on the real clock played
    // quickly; everything else keeps its pace).
    int speed = 1;

    // Travel and fights, advanced from the clock.
    bool travelling = false;
    Point travelFrom;
    Point travelTo;
    int64_t travelStart = 0;
    int64_t travelEnd = 0;
    int travelQuest = -1;   // quest ids
    int64_t fightEnd = -1;
    int fightQuest = -1;

    // The activity panel.
    bool panelOpen = false;
    int64_t panelOpensAt = -1;
    int64_t panelOpenedMs = -1;
    int panelTab = 0;  // 0 "日常任务", 1 "日常副本"
    std::vector<PanelEntry> dailies;
    std::vector<PanelEntry> dungeons;

    // The quest tracker.
    std::vector<TrackedQuest> tracker;
    int trackerScroll = 0;
    int nextQuestId = 1;

    NpcDialog dialog;
    Escort escort;
    TrialRanking trialRanking;
    OfferDialog offers;
    DungeonWorld dungeon;
    Quiz quiz;
    int64_t cutSceneEnd = -1;  // a cut-scene plays until then; the game takes no clicks but its skip
    WorldMap worldMap;
    Trade trade;
    bool chatOpen = false;
    std::string chatLine;
    std::vector<std::string> chat;

    Course course;  // the chain or pirate course the character is on, if any
    Story story;
    PetParadise petParadise;
    Keyboard keyboard;
    TimedEvents timed;  // the day's calendar by the local clock, the boss instance, chests and gifts

    Faults faults;
    bool pressLost = false;  // the button press under way was lost, so its release is too
    int pressedAction = 0;   // the element the left button went down on
    int pressedIndex = 0;
    Point pressedPoint;
    int64_t pressedAt = 0;   // when the left button went down (held buttons scroll)

    std::vector<GameEvent> events;
};

}  // namespace sim
