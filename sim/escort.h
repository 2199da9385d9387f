// The daily escort of the simulated game: the "每日护送" entry of the activity panel sends the
// character to the escort giver, whose window offers an escort in a grade; refresh items re-roll
// the grade (the best is "神话"), and without items a refresh asks to pay gold instead. "开始护送"
// sets off along the route; at the end of its first stage the game waits for "继续护送", then the
// escort walks on to the end by itself and counts for the day.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sim {

struct GameState;
struct Scene;

// The escort grades, worst to best.
struct EscortGrade {
    const char* name;
    uint32_t colour;
    int64_t silver;  // reward at the end of the route
};
inline constexpr EscortGrade EscortGrades[] = {
    {"普通", 0xE8E8E8, 2000}, {"优秀", 0x40E040, 3000}, {"精良", 0x4090F8, 5000},
    {"史诗", 0xC060F0, 8000}, {"神话", 0xF89020, 15000},
};
inline constexpr int MythicGrade = 4;

// The legs of the route: how long each takes and whether the game waits for "继续护送" after it.
struct EscortStage {
    const char* name;
    int ms;
    bool waitsForContinue;
};
inline constexpr EscortStage EscortRoute[] = {
    {"出城", 20000, true},
    {"护送到终点", 30000, false},
};

inline constexpr const char* EscortEntryName = "每日护送";
inline constexpr int EscortDailyLimit = 3;
inline constexpr int EscortWalkMs = 2000;      // from the panel's go button to the giver's window
inline constexpr int EscortGoldPerRefresh = 10;

enum class EscortPhase {
    None,           // no escort under way
    ToGiver,        // walking to the escort giver
    Offered,        // the giver's window shows the grade, the refresh button and "开始护送"
    OnRoute,        // walking a stage of the route
    WaitContinue,   // a stage is done: "继续护送" shows
};

// The buttons of the escort, as the index of the game's escort action.
enum class EscortButton : int { Refresh, Start, Continue, GoldConfirm, GoldCancel };

struct Escort {
    EscortPhase phase = EscortPhase::None;
    int grade = 0;                // index into EscortGrades
    int refreshItems = 0;         // "护送令"
    bool goldPrompt = false;      // no item left: pay gold for the refresh?
    int stage = 0;                // index into EscortRoute while on the route
    int64_t dueAt = -1;           // the giver's window opens, or the stage ends
    // The grades the coming refreshes roll, in order (the game's luck, set by a scenario); once
    // used up, refreshes step through the grades below the mythic one.
    std::vector<int> rolls;
    int refreshes = 0;            // refreshes made (with items or gold)
    int missedStarts = 0;         // fault: so many presses of "开始护送" come to nothing
    bool nextAfterRoute = false;  // go pressed on the route's last leg: to the giver at its end
};

// The panel's go button on the escort entry (count below the limit). During the route's last leg,
// which needs the player no more, it sends the character to the giver once the leg is done.
void EscortGo(GameState& state, int64_t nowMs);
// A click on one of the escort's buttons.
void EscortAction(GameState& state, int button, int64_t nowMs);
// The escort's processes up to nowMs.
void AdvanceEscort(GameState& state, int64_t nowMs);
// The giver's window, the gold prompt and the "继续护送" pop-up, as the state asks.
void AddEscort(Scene& scene, const GameState& state);

// Scenario helpers.
// The escort giver's window open, offering an escort in this grade, with so many refresh items.
void EscortOffered(GameState& state, int grade, int refreshItems, std::vector<int> rolls = {});
// An escort in this grade that has just set off on its route.
void EscortOnRoute(GameState& state, int grade, int64_t nowMs);
// The first stage of the route walked: "继续护送" shows.
void EscortWaitingToContinue(GameState& state, int grade);

}  // namespace sim
