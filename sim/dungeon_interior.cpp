/*
 * Simulates the inside of a dungeon: monster and boss counters, an automatic fight that kills on a
 * timer, scheduled deaths and paid offers, revival, a time limit, and the dialogs and leave
 * control drawn over it. EnterInterior resets an Interior along with the character's travel and
 * fight state. AdvanceInterior then moves the event clock in.clock forward to the requested time,
 * handling the earliest due event first and adding fought time only while the fight runs.
 * InteriorAction applies button clicks. The drawing functions read the same Interior and tag each
 * button with the given action and an index of base plus its InteriorButton value.
 */
#include "sim/dungeon_interior.h"

#include <algorithm>

#include "sim/game.h"
#include "sim/scene.h"

namespace sim {
namespace {

constexpr TextStyle Normal{};
constexpr TextStyle Bold{-12, true, false};
// A weak revival puts the character here instead of at the interior's returnTo point.
constexpr Point TownRevivalPoint{120, 85};

// Any open prompt pauses the automatic fight.
bool PromptWaiting(const Interior& in) { return in.tipOpen || in.offerOpen || in.leaveConfirmOpen || in.ownerPromptOpen; }

// Targets are reachable while more monsters remain than are out of reach. Bosses are reachable
// only when no monster is out of reach. Example: 3 monsters with 3 out of reach means nothing to
// fight, even if bosses remain.
bool TargetInReach(const Interior& in) { return in.monsters > in.outOfReach || (in.outOfReach == 0 && in.bosses > 0); }

int64_t KillNeedMs(const GameState& s, const Interior& in) {
    // Monsters take killMs each and bosses take bossMs once the monsters are gone. The time is at
    // least 1 ms before AtSpeed scales it.
    return AtSpeed(s, std::max(1, in.monsters > 0 ? in.knobs.killMs : in.knobs.bossMs));
}

// A negative delay counts as zero, so the fight may start on entry.
int64_t FightStart(const Interior& in) { return in.enteredAt + std::max(0, in.knobs.countersAfterMs); }

bool CountersShown(const Interior& in) { return in.layout != CounterLayout::None && in.clock >= FightStart(in); }

void Kill(GameState& s, Interior& in, int64_t at) {
    // Each kill starts the next target's fought time from zero.
    in.killFoughtMs = 0;
    if (in.monsters > 0) --in.monsters;
    else if (in.bosses > 0) --in.bosses;
    // Recorded at the moment only the out-of-reach monsters are left.
    if (in.outOfReach > 0 && in.monsters == in.outOfReach) Record(s, at, "the rest of " + in.name + " out of reach");
    if (InteriorCleared(in)) {
        in.clearedAt = at;
        Record(s, at, "cleared " + in.name);
    }
}

void Die(GameState& s, Interior& in, int64_t at) {
    in.deathFoughtMs = 0;
    in.dead = true;
    ++in.deaths;
    // With weakRevivalOnly, reviveAt stays at -1, so no automatic revival is scheduled and the
    // death dialog cannot offer a revival on the spot.
    in.reviveAt = in.knobs.weakRevivalOnly ? -1 : at + std::max(1, in.knobs.reviveMs);
    Record(s, at, "died in " + in.name);
}

// Back on its feet where it fell; the automatic fight has stopped.
void Revive(GameState& s, Interior& in, int64_t at, const char* how) {
    in.dead = false;
    in.reviveAt = -1;
    s.autoFight = false;
    Record(s, at, std::string(how) + " in " + in.name);
}

void AddButton(Scene& scene, Rect box, uint32_t colour, const std::string& caption, uint32_t ink, TextStyle style,
               int action, int index) {
    scene.elements.push_back(BoxElement(box, colour, 0, action, index));
    scene.elements.push_back(TextElement(box.x + 8, box.y + 6, caption, ink, style, action, index));
}

void AddCounter(Scene& scene, int x, int y, const char* label, int count) {
    Element text = TextElement(x, y, label, 0xF0E0B0);
    // The number sits 4 px right of the label, measured from the label element before it is
    // pushed.
    const int numberX = TextRight(text) + 4;
    scene.elements.push_back(text);
    // A negative count is drawn as 0.
    scene.elements.push_back(TextElement(numberX, y, std::to_string(std::max(0, count)), 0xF8F8F8));
}

}  // namespace

// Every Interior field starts from its default, including the death count, before the arguments
// are applied.
void EnterInterior(GameState& s, Interior& in, const std::string& name, CounterLayout layout, int monsters, int bosses,
                   bool tip, const InteriorKnobs& knobs, Point start, Point returnTo, int64_t now) {
    in = Interior{};
    in.inside = true;
    in.name = name;
    in.layout = layout;
    in.knobs = knobs;
    in.monsters = std::max(0, monsters);
    in.bosses = std::max(0, bosses);
    in.clock = now;
    in.enteredAt = now;
    in.tipOpen = tip;
    in.returnTo = returnTo;
    s.position = start;
    s.autoFight = false;  // a new map stops the automatic fight
    s.travelling = false;
    s.travelQuest = -1;
    // With no fight or travel left, AlreadyUnderWay cannot match an old quest action from outside.
    s.fightEnd = -1;
    s.fightQuest = -1;
    Record(s, now, "entered " + name);
}

void RefillInterior(Interior& in, int monsters, int bosses) {
    in.monsters = std::max(0, monsters);
    in.bosses = std::max(0, bosses);
    // Clearing clearedAt back to -1 marks the interior as not cleared; the fought time for the
    // next kill restarts.
    in.killFoughtMs = 0;
    in.clearedAt = -1;
}

void DieInInterior(GameState& s, Interior& in, int64_t now) {
    if (in.inside && !in.dead) Die(s, in, now);
}

void KillInInterior(GameState& s, Interior& in, int count, int64_t now) {
    // Only monsters fall here, and bosses stay. The count is clamped to what remains, and zero
    // returns without a record.
    const int fallen = std::clamp(count, 0, in.monsters);
    if (fallen == 0) return;
    in.monsters -= fallen;
    if (InteriorCleared(in)) {
        in.clearedAt = now;
        Record(s, now, "cleared " + in.name);
    }
}

void LeaveInterior(GameState& s, Interior& in, const std::string& how, int64_t now) {
    // A second call after leaving does nothing.
    if (!in.inside) return;
    in.inside = false;
    in.dead = false;
    in.reviveAt = -1;
    in.tipOpen = in.offerOpen = in.leaveConfirmOpen = in.ownerPromptOpen = false;
    in.leftHow = how;
    // Only a weak revival sends the character to the town point; every other way out goes back to
    // returnTo.
    s.position = how == "weak revival" ? TownRevivalPoint : in.returnTo;
    s.autoFight = false;
    Record(s, now, "left " + in.name + ": " + how);
}

bool InteriorCleared(const Interior& in) { return in.monsters == 0 && in.bosses == 0; }

bool InteriorFighting(const GameState& s, const Interior& in) {
    // The fight runs only when inside and alive, with the automatic fight on, no prompt open, the
    // start delay over and a target in reach.
    return in.inside && !in.dead && s.autoFight && !PromptWaiting(in) && in.clock >= FightStart(in) && TargetInReach(in);
}

void AdvanceInterior(GameState& s, Interior& in, int64_t now) {
    // Each pass handles one event, so several events due by `now` are handled in time order. The
    // loop ends when nothing is due, when the interior is cleared, or when leaving sets inside to
    // false.
    while (in.inside) {
        // The earliest process due, worked out from the state at in.clock.
        const bool fighting = InteriorFighting(s, in);
        enum class Next { None, FightStart, Kill, Death, Offer, Revive, TimeUp } next = Next::None;
        // Starting `at` one past `now` means only events due at or before `now` can be chosen.
        int64_t at = now + 1;
        auto consider = [&](Next what, int64_t when) {
            if (when < at) {
                // A deadline already passed is handled at in.clock, so the clock never runs
                // backwards.
                at = std::max(when, in.clock);
                next = what;
            }
        };
        if (in.clock < FightStart(in)) consider(Next::FightStart, FightStart(in));
        if (fighting) {
            // Example: killMs 2000, 500 ms already fought, clock 10000 puts the kill at 11500.
            // With now at 11000 nothing is due, so the fought time grows to 1500 and the clock
            // stops at 11000.
            consider(Next::Kill, in.clock + KillNeedMs(s, in) - in.killFoughtMs);
            if (in.knobs.deathEveryMs > 0) consider(Next::Death, in.clock + in.knobs.deathEveryMs - in.deathFoughtMs);
            if (in.knobs.offerEveryMs > 0) consider(Next::Offer, in.clock + in.knobs.offerEveryMs - in.offerFoughtMs);
        }
        if (in.dead && in.reviveAt >= 0) consider(Next::Revive, in.reviveAt);
        // The time limit applies even while dead or while a prompt waits.
        consider(Next::TimeUp, in.enteredAt + in.knobs.timeLimitMs);
        const int64_t until = next == Next::None ? now : at;
        // All three fought-time counters advance together and only during the fight, so a prompt
        // or a death freezes them.
        if (fighting) {
            in.killFoughtMs += until - in.clock;
            in.deathFoughtMs += until - in.clock;
            in.offerFoughtMs += until - in.clock;
        }
        in.clock = until;
        switch (next) {
            case Next::None: return;
            case Next::FightStart: break;
            case Next::Kill:
                Kill(s, in, at);
                if (InteriorCleared(in)) return;  // the owner's turn to react at this moment
                break;
            case Next::Death: Die(s, in, at); break;
            case Next::Offer:
                // The offer's fought time restarts, and the open offer pauses the fight until it
                // is answered.
                in.offerFoughtMs = 0;
                in.offerOpen = true;
                Record(s, at, "offer in " + in.name);
                break;
            case Next::Revive: Revive(s, in, at, "revived"); break;
            case Next::TimeUp: LeaveInterior(s, in, "time up", at); break;
        }
    }
}

void AddInterior(Scene& scene, const GameState& s, const Interior& in, int action, int base) {
    const int W = s.width, H = s.height;
    if (in.drawsFloor) {  // the floor, the character and the wave under way
        scene.elements.push_back(BoxElement({0, 56, W - 236, H - 56}, 0x2A2430, 0x3A3242));
        // The character is drawn grey while dead.
        scene.elements.push_back(BoxElement({W / 2 - 8, H / 2 - 40, 16, 40}, in.dead ? 0x606060 : 0x2850A0, 0x183870));
        if (CountersShown(in)) {
            // At most waveSize monsters are drawn, every other one 20 px lower.
            for (int k = 0; k < std::min(in.waveSize, in.monsters); ++k)
                scene.elements.push_back(BoxElement({W / 2 - 180 + 70 * k, H / 2 + 60 + 20 * (k % 2), 14, 22}, 0xA02818, 0x701810));
            // The boss figure appears only once the monsters are gone.
            if (in.monsters == 0 && in.bosses > 0) scene.elements.push_back(BoxElement({W / 2 + 80, H / 2 - 60, 40, 60}, 0x702890, 0x501870));
        }
    }
    scene.elements.push_back(TextElement(W / 2 - 200, 64, in.name, 0xF0D890));
    if (CountersShown(in)) {
        scene.elements.push_back(BoxElement({W / 2 + 40, 60, 190, 50}, 0x201820, 0x302430));
        if (in.layout == CounterLayout::TwoCounters) {
            AddCounter(scene, W / 2 + 50, 66, "小怪剩余", in.monsters);
            AddCounter(scene, W / 2 + 50, 88, "BOSS剩余", in.bosses);
        } else {
            AddCounter(scene, W / 2 + 50, 66, "剩余怪物", in.monsters + in.bosses);
        }
    }
    // The leave control: a round button with a bold "开", under the position read-out unless the
    // scenario puts it elsewhere.
    const int leave = base + int(InteriorButton::Leave);
    // A negative leaveTop counts up from the bottom: with H 600 and leaveTop -80, the control sits
    // at y 520.
    const Point corner{W - in.knobs.leaveFromRight, in.knobs.leaveTop >= 0 ? in.knobs.leaveTop : H + in.knobs.leaveTop};
    scene.elements.push_back(BoxElement({corner.x, corner.y, 30, 30}, 0x7A2818, 0, action, leave));
    scene.elements.push_back(TextElement(corner.x + 9, corner.y + 9, "开", 0xF8E8C0, Bold, action, leave));
}

void AddInteriorPrompts(Scene& scene, const GameState& s, const Interior& in, int action, int base) {
    const int W = s.width, H = s.height;
    auto index = [base](InteriorButton b) { return base + int(b); };
    if (in.tipOpen) {  // in the centre
        scene.elements.push_back(BoxElement({W / 2 - 160, H / 2 - 80, 320, 130}, 0x28303C, 0x34404E));
        scene.elements.push_back(TextElement(W / 2 - 140, H / 2 - 66, "副本提示", 0xF8E070));
        scene.elements.push_back(TextElement(W / 2 - 140, H / 2 - 40, "消灭全部怪物即可通关", 0xE8E8E8));
        AddButton(scene, {W / 2 + 80, H / 2 + 14, 48, 24}, 0x705038, "取消", 0xF8F8F8, Normal, action,
                  index(InteriorButton::TipCancel));
    }
    if (in.offerOpen) {  // in the bottom half
        scene.elements.push_back(BoxElement({W / 2 - 170, H - 170, 340, 90}, 0x302018, 0x44301E));
        scene.elements.push_back(TextElement(W / 2 - 150, H - 155, "是否花费10金币购买双倍经验？", 0xE8E8E8));
        AddButton(scene, {W / 2 - 100, H - 120, 48, 24}, 0x806040, "确定", 0xF8F8F8, Normal, action,
                  index(InteriorButton::OfferConfirm));
        AddButton(scene, {W / 2 + 50, H - 120, 48, 24}, 0x806040, "取消", 0xF8F8F8, Normal, action,
                  index(InteriorButton::OfferCancel));
    }
    if (in.leaveConfirmOpen) {  // in the bottom half
        scene.elements.push_back(BoxElement({W / 2 - 150, H / 2 + 60, 300, 100}, 0x301818, 0x442222));
        scene.elements.push_back(TextElement(W / 2 - 130, H / 2 + 76, "副本尚未完成，是否离开？", 0xE8E8E8));
        AddButton(scene, {W / 2 - 90, H / 2 + 114, 48, 24}, 0x806040, "确定", 0xF8F8F8, Normal, action,
                  index(InteriorButton::LeaveConfirm));
        AddButton(scene, {W / 2 + 40, H / 2 + 114, 48, 24}, 0x806040, "取消", 0xF8F8F8, Normal, action,
                  index(InteriorButton::LeaveCancel));
    }
    if (in.dead) {  // "原地复活" in the bottom left, "虚弱复活" in the right half
        scene.elements.push_back(BoxElement({W / 2 - 160, H / 2 - 50, 320, 140}, 0x301010, 0x401818));
        scene.elements.push_back(TextElement(W / 2 - 24, H / 2 - 38, "你已阵亡", 0xF86060));
        if (in.reviveAt >= 0) {
            // The countdown rounds up: 1500 ms left shows as 2 seconds.
            const int64_t seconds = std::max<int64_t>(0, (in.reviveAt - in.clock + 999) / 1000);
            scene.elements.push_back(TextElement(W / 2 - 50, H / 2 - 12, std::to_string(seconds) + "秒后自动复活", 0xE8E8E8));
            AddButton(scene, {W / 2 - 130, H / 2 + 38, 72, 24}, 0x806040, "原地复活", 0xF8F8F8, Normal, action,
                      index(InteriorButton::ReviveHere));
        } else {
            scene.elements.push_back(TextElement(W / 2 - 60, H / 2 - 12, "此处无法原地复活", 0xE8E8E8));
        }
        AddButton(scene, {W / 2 + 42, H / 2 + 38, 72, 24}, 0x506080, "虚弱复活", 0xF8F8F8, in.knobs.boldRevival ? Bold : Normal, action,
                  index(InteriorButton::WeakRevive));
    }
}

void InteriorAction(GameState& s, Interior& in, InteriorButton button, int64_t now) {
    if (!in.inside) return;
    switch (button) {
        case InteriorButton::Leave:
            // The leave control is ignored while dead.
            if (in.dead) break;
            Record(s, now, "leave control");
            // A cleared interior is left at once; an unfinished one asks for confirmation first.
            if (InteriorCleared(in)) LeaveInterior(s, in, "leave", now);
            else in.leaveConfirmOpen = true;
            break;
        case InteriorButton::LeaveConfirm:
            // Confirmation only counts while its prompt is open.
            if (in.leaveConfirmOpen) LeaveInterior(s, in, "leave unfinished", now);
            break;
        case InteriorButton::LeaveCancel:
            in.leaveConfirmOpen = false;
            Record(s, now, "leave cancelled");
            break;
        case InteriorButton::TipCancel:
            if (in.tipOpen) Record(s, now, "tip closed");
            in.tipOpen = false;
            break;
        case InteriorButton::OfferConfirm:
            if (!in.offerOpen) break;
            in.offerOpen = false;
            s.gold -= 10;
            Record(s, now, "offer taken");
            break;
        case InteriorButton::OfferCancel:
            if (in.offerOpen) Record(s, now, "offer cancelled");
            in.offerOpen = false;
            break;
        case InteriorButton::ReviveHere:
            // Reviving here needs a death with a scheduled revival and enough gold for reviveGold.
            if (!in.dead || in.reviveAt < 0 || s.gold < in.knobs.reviveGold) break;
            s.gold -= in.knobs.reviveGold;
            Revive(s, in, now, "revived here");
            break;
        case InteriorButton::WeakRevive:
            // A weak revival leaves the dungeon rather than reviving inside it.
            if (in.dead) LeaveInterior(s, in, "weak revival", now);
            break;
        // Count marks the number of buttons and is not a button itself.
        case InteriorButton::Count: break;
    }
}

}  // namespace sim
