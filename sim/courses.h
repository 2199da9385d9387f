// The two courses that are played by keyboard.
//
// The chain course of "冰寒绝境": from the cave floor the character walks (by a click on the
// floor) to the foot of the first chain, X 201 to 239. Up held grabs a chain and climbs it; Down
// held lets the character down. Right + Space jumps to the right: from a chain at the right
// height onto the next chain or ledge, from a chain too low (a hold too short) or above the
// chain's ice (a hold too long) the character falls back to the cave entrance. On a ledge Right
// walks, and a jump near the ledge's end climbs the step up to the next one. The top ledge
// lies past X 1700.
//
// The pirate course of "海贼世界": a deck run to the right. Right held runs, Space jumps; crates
// stop a running character and are cleared only in a jump. The crates stand before X 550 and
// after X 2200; the goal is at the course's end.
#pragma once

#include <cstdint>

namespace sim {

struct GameState;
struct Scene;

enum class CourseKind { None, Chain, Pirate };

struct Course {
    CourseKind kind = CourseKind::None;
    int section = 0;         // chain course: the floor, a chain or a ledge (the course's table)
    double x = 0;            // the read-out X
    double height = 0;       // up a chain
    double walkTo = -1;      // where a click on the floor sends the character
    int64_t movedAt = -1;    // motion worked out up to this time
    int64_t airborneUntil = -1;  // pirate course: in a jump until then
    int end = 0;             // where the course ends (the chain course's top ledge, the deck)
    int falls = 0;
    bool finished = false;   // the top reached, the goal passed
};

// Course layout figures a test may need.
inline constexpr int ChainEntranceX = 150;  // where the character enters and falls back to
inline constexpr int ChainTopEnd = 1800;    // where the top ledge ends, unless a scenario moves it
inline constexpr int PirateStartX = 100;
inline constexpr int PirateGoalX = 2380;

// What a click on a course element does: the index is what was clicked.
enum class CourseTarget : int { Floor };

void AdvanceCourse(GameState& state, int64_t nowMs);
void AddCourse(Scene& scene, const GameState& state);
// A click on a course element; the floor takes the character to where the button went down.
void CourseAction(GameState& state, int target, int64_t nowMs);
// A key newly pressed while on a course; false when the course does not take it.
bool CourseKeyPress(GameState& state, uint32_t code, int64_t nowMs);

// Scenario helpers: the character at a course's start (on the cave floor at the entrance, or at
// the deck's start). The chain course's top ledge may be made to end elsewhere.
void EnterChainCourse(GameState& state, int64_t nowMs, int topEnd = ChainTopEnd);
void EnterPirateCourse(GameState& state, int64_t nowMs);
void LeaveCourse(GameState& state);

}  // namespace sim
