// The inside of an instanced map, as the daily dungeons (and any other instance of the game) show
// it: monster waves fought by the automatic fight (the top bar's marker, switched with Z), the
// remaining-monster counters in one of two layouts, the bold leave control "开" with its
// confirmation while monsters remain, deaths with their revival prompt ("原地复活" and a
// countdown, or only "虚弱复活"), the prompts that pause the fight until answered (an entry tip
// with "取消", an offer with "确定" and "取消"), and the instance's time limit.
//
// Whoever owns an instance keeps an Interior in its own state, advances it from its Advance hook,
// draws it from its Add hook and passes its clicks on: the buttons carry the owner's action with
// the InteriorButton as index (plus the owner's base).
#pragma once

#include <cstdint>
#include <string>

#include "platform/types.h"

namespace sim {

struct GameState;
struct Scene;

// How the counters of remaining monsters show (in the right half, below the top bar).
enum class CounterLayout {
    None,         // no counters
    TwoCounters,  // "小怪剩余 n" and "BOSS剩余 n"
    OneCounter,   // "剩余怪物 n" (small monsters and bosses together)
};

enum class InteriorButton : int {
    Leave,          // "开"
    LeaveConfirm,   // "确定" of "副本尚未完成，是否离开？"
    LeaveCancel,
    TipCancel,      // "取消" of the entry tip
    OfferConfirm,   // "确定" of the offer that pauses the fight
    OfferCancel,
    ReviveHere,     // "原地复活": at once, for gold
    WeakRevive,     // "虚弱复活": out of the instance, weakened
    Count
};

// How the scenario makes the instance hard or easy, and how the game behaves in it.
struct InteriorKnobs {
    int killMs = 500;          // automatic-fight time per small monster
    int bossMs = 1500;         // and per boss
    int deathEveryMs = 0;      // fight time between deaths; 0: the character never dies
    int reviveMs = 5000;       // the countdown to revival in place
    int reviveGold = 10;       // the price of "原地复活"
    bool weakRevivalOnly = false;  // deaths offer nothing but "虚弱复活"
    bool boldRevival = false;      // its caption in bold (the stage instances' prompt)
    int countersAfterMs = 0;   // the counters show this long after entering
    int offerEveryMs = 0;      // an offer pops up after this much fight time; 0: never
    int timeLimitMs = 300000;  // then the game puts the character out
    // Where the leave control's button sits, anywhere in the right half: its left edge this far
    // left of the window's right edge, its top edge this far down from the top (negative: this
    // far up from the bottom).
    int leaveFromRight = 62;
    int leaveTop = 166;
};

struct Interior {
    bool inside = false;
    std::string name;
    CounterLayout layout = CounterLayout::TwoCounters;
    InteriorKnobs knobs;
    int monsters = 0;      // remaining small monsters
    int bosses = 0;        // remaining bosses
    int waveSize = 4;      // small monsters show in waves of this many
    // So many of the small monsters, and every boss behind them, stand where the fight cannot reach
    // them (up a climb); the owner sets it back to 0 once the character has got there.
    int outOfReach = 0;
    bool drawsFloor = true;  // false when the owner draws the instance's ground (a course)
    int64_t clock = 0;     // how far the instance has been advanced
    int64_t enteredAt = 0;
    int64_t killFoughtMs = 0;   // fight time towards the next kill
    int64_t deathFoughtMs = 0;  // towards the next death
    int64_t offerFoughtMs = 0;  // towards the next offer
    int64_t clearedAt = -1;     // when the last monster fell; -1 while some are left
    bool dead = false;
    int64_t reviveAt = -1;
    int deaths = 0;
    bool tipOpen = false;
    bool offerOpen = false;
    bool leaveConfirmOpen = false;
    bool ownerPromptOpen = false;  // a question of the owner's waits for its answer, the fight paused
    Point returnTo;        // where the character stands after leaving
    std::string leftHow;   // how the last visit ended: "leave", "time up", "weak revival", ...
};

// The character enters: the fight waits for the automatic fight, the counters show their totals.
void EnterInterior(GameState& state, Interior& in, const std::string& name, CounterLayout layout, int monsters,
                   int bosses, bool tip, const InteriorKnobs& knobs, Point start, Point returnTo, int64_t nowMs);
// A new round of monsters (the next floor of a tower).
void RefillInterior(Interior& in, int monsters, int bosses);
// The character falls (the scenario's difficulty does it after so much fighting).
void DieInInterior(GameState& state, Interior& in, int64_t nowMs);
// So many small monsters fall at once (a skill, a trap).
void KillInInterior(GameState& state, Interior& in, int count, int64_t nowMs);
// Out of the instance, back at returnTo (weakened at the town's revival point after "虚弱复活").
void LeaveInterior(GameState& state, Interior& in, const std::string& how, int64_t nowMs);
// Every monster is down.
bool InteriorCleared(const Interior& in);
// The character fights now: inside, alive, automatic fight on, no prompt waiting, counters up.
bool InteriorFighting(const GameState& state, const Interior& in);

// The instance's processes up to nowMs: kills, deaths, revivals, offers, the time limit. Stops
// early at the moment the last monster falls (in.clock tells when), so that the owner can react
// then; called again it goes on.
void AdvanceInterior(GameState& state, Interior& in, int64_t nowMs);
// The floor, the monsters of the wave, the counters and "开"; the owner draws its own pieces of
// the instance over them, then the prompts. Buttons carry `action` with index
// `indexBase + InteriorButton`.
void AddInterior(Scene& scene, const GameState& state, const Interior& in, int action, int indexBase);
// The entry tip, the offer, the leave confirmation and the revival prompt, as the state asks.
void AddInteriorPrompts(Scene& scene, const GameState& state, const Interior& in, int action, int indexBase);
// A click on one of its buttons.
void InteriorAction(GameState& state, Interior& in, InteriorButton button, int64_t nowMs);

}  // namespace sim
