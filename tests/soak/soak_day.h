// What one game day of the soak owed by the game's own rules, against what the game's events say
// was done: each ticked activity's limit for the day (the weekly loop's for its week), the timed
// events the game offered, and the quizzes it showed, each as far as the day's span allowed.
#pragma once

#include <string>
#include <vector>

#include "sim/game_state.h"
#include "soak/soak_play.h"

namespace soak {

// Minutes of the game's day (0: midnight; a day's end may be 1440).
struct Stretch {
    int from = 0;
    int to = 0;
};

// Something the game offered at a time of the day, to be taken within its window: a world boss
// while its event lasts, a map event during its hour, a chest window or a bag gift, a quiz (whose
// count is its questions).
enum class OfferKind { WorldBoss, MapEvent, Chest, BagGift, Quiz };
struct Offer {
    OfferKind kind;
    Stretch window;
    int count = 1;
};

struct DayRecord {
    Stretch span;
    sim::GameState start;         // the game as the day found it
    sim::GameState end;           // and as it left it
    std::vector<Offer> offers;
    std::vector<Stretch> away;    // the game lost, closed or frozen, until the player saw to it
    int shoutEverySeconds = 0;    // the auto-shout's interval; 0: not ticked
    Figures done;
};

struct Owed {
    std::string what;
    int owed = 0;
    int done = 0;
};

// A day shorter than this (less the time away) owes none of the limits: a first pass of every
// routine takes about an hour of game time; the rest leaves room for faults.
inline constexpr int DayPlayMinutes = 4 * 60;

// What the day owed: the limits when it was long enough to play them, every offer whose window
// lay within its span and out of the time away, and a shout for every other interval of the time
// the game was there (Esc presses of the routines close the chat line between the auto-shout's
// two Enters now and then).
std::vector<Owed> DayOwes(const DayRecord& day);

}  // namespace soak
