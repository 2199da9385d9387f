/*
 * Gives each kind of daily dungeon its own pieces on top of the shared instance that the
 * DungeonWorld holds. KindMonsters sets a floor's monster counts. StartKindPieces resets the
 * kind's fields on entering. AdvanceKindPieces runs the kind's timers (tower chests and skill, pet
 * object, next floor, eject) once the instance has been advanced to the same moment, and
 * NextKindEvent names the earliest pending one so the caller can stop the instance there first.
 * AddKindPieces draws the pieces and KindAction takes their clicks; ejectAt ends the visit for the
 * floored and pirate kinds through LeaveInterior with "finished".
 */
#include "sim/dungeon_kinds.h"

#include <algorithm>

#include "sim/courses.h"
#include "sim/game.h"
#include "sim/scene.h"

namespace sim {
namespace {

// The bold 14 px style of the kind's button captions.
constexpr TextStyle Bold14{-14, true, false};
constexpr const char* ChestRewardPicture = "ChestRewardButton.bmp";
constexpr const char* TowerSkillPicture = "TowerSkillIcon.bmp";
constexpr const char* RuinsChestPicture = "RuinsChestIcon.bmp";
constexpr const char* PetDungeonPicture = "PetDungeonIcon.bmp";

int Index(DungeonButton b) { return int(b); }
// The action every button here carries; its index is a DungeonButton.
constexpr int A = int(Action::Dungeon);

// Only these two kinds count floors, so only they get the "第n层" caption.
bool HasFloors(const DungeonInfo& info) { return info.kind == DungeonKind::Ruins || info.kind == DungeonKind::TrialTower; }

// Moves up one floor with fresh counts. The per-floor flags go back to false so that FloorCleared
// fires again for the new floor; without clearNoticed reset it would never fire twice.
void NextFloor(GameState& s, DungeonWorld& d, const DungeonInfo& info, int64_t now) {
    ++d.floor;
    int monsters = 0, bosses = 0;
    KindMonsters(info, d.knobs, d.floor, monsters, bosses);
    RefillInterior(d.interior, monsters, bosses);
    d.clearNoticed = false;
    d.nextFloorAt = -1;
    d.nextFloorShown = false;
    d.chestShown = false;
    Record(s, now, std::string(info.name) + " floor " + std::to_string(d.floor));
}

// A floor of the ruins or the trial tower is down: the ruins show the floor's chest and, below the
// top floor, "下一层"; the trial tower goes up by itself; the top floor done, the game puts the
// character out.
void FloorCleared(GameState& s, DungeonWorld& d, const DungeonInfo& info, int64_t now) {
    // Set first, because InteriorCleared stays true until the refill and AdvanceKindPieces would
    // otherwise call this on every advance.
    d.clearNoticed = true;
    // With floors at 3, floor 3 is the top; with floors at 1 or less the first floor already is.
    const bool top = d.floor >= d.knobs.floors;
    if (info.kind == DungeonKind::Ruins) {
        d.chestShown = true;
        d.nextFloorShown = !top;
    } else if (!top) {
        // The trial tower climbs on its own: AdvanceKindPieces calls NextFloor once nextFloorAt is
        // due, and NextKindEvent reports it.
        d.nextFloorAt = now + NextTowerFloorMs;
    }
    // On the top floor the visit ends EjectMs later; a ruins chest still shows and can be opened
    // until then.
    if (top) d.ejectAt = now + EjectMs;
    Record(s, now, std::string(info.name) + " floor " + std::to_string(d.floor) + " cleared");
}

}  // namespace

// Pirate has no monsters: reaching the course's end closes it. Tower defence adds 4 small monsters
// to the knob, e.g. 10 → 14. Ruins and trial tower have 3 per floor and a boss only on top: with 3
// floors, floor 1 gives 3 and 0, floor 3 gives 3 and 1. Every other kind takes the knobs and
// ignores the floor.
void KindMonsters(const DungeonInfo& info, const DungeonKnobs& knobs, int floor, int& monsters, int& bosses) {
    const bool top = floor >= knobs.floors;
    switch (info.kind) {
        case DungeonKind::Pirate: monsters = bosses = 0; return;
        case DungeonKind::TowerDefence:
            monsters = knobs.monsters + 4;
            bosses = knobs.bosses;
            return;
        case DungeonKind::Ruins:
        case DungeonKind::TrialTower:
            monsters = 3;
            bosses = top ? 1 : 0;
            return;
        default:
            monsters = knobs.monsters;
            bosses = knobs.bosses;
            return;
    }
}

// Enter calls this right after EnterInterior, so what it sets on the interior holds for this
// visit.
void StartKindPieces(GameState& s, DungeonWorld& d, const DungeonInfo& info, int64_t now) {
    d.floor = 1;
    d.clearNoticed = false;
    d.ejectAt = d.nextFloorAt = -1;
    d.chestShown = d.nextFloorShown = d.skillReady = d.petObjectShown = false;
    const bool tower = info.kind == DungeonKind::TowerDefence;
    // The timers count from entering, e.g. chestEveryMs 30000 → first chest at now + 30000; -1
    // marks a timer the kind lacks, and every reader skips negative times.
    d.nextChestAt = tower ? now + d.knobs.chestEveryMs : -1;
    d.skillReadyAt = tower ? now + d.knobs.skillChargeMs : -1;
    d.nextPetObjectAt = info.kind == DungeonKind::PetDungeon ? now + d.knobs.petObjectEveryMs : -1;
    d.bossOfferShown = false;
    if (info.kind == DungeonKind::Ice) {
        EnterChainCourse(s, now);
        d.interior.drawsFloor = false;
        d.interior.outOfReach = 1;  // the last monster and the boss wait at the top of the chains
        // The boss offer is open from the start; ownerPromptOpen pauses the fight until BossNow or
        // BossCancel closes it.
        d.bossOfferShown = d.interior.ownerPromptOpen = true;
    } else if (info.kind == DungeonKind::Pirate) {
        EnterPirateCourse(s, now);
        d.interior.drawsFloor = false;
    }
}

void AdvanceKindPieces(GameState& s, DungeonWorld& d, const DungeonInfo& info, int64_t now) {
    Interior& in = d.interior;
    if (!in.inside) return;
    // Taken once: every branch below judges the same state.
    const bool cleared = InteriorCleared(in);
    switch (info.kind) {
        case DungeonKind::TowerDefence:
            // nextChestAt stays in the past while the chest shows; !chestShown keeps it from being
            // shown and recorded again.
            if (!cleared && d.nextChestAt >= 0 && now >= d.nextChestAt && !d.chestShown) {
                d.chestShown = true;
                Record(s, now, "chest reward shows");
            }
            // Stays ready until KindAction uses it.
            if (!cleared && d.skillReadyAt >= 0 && now >= d.skillReadyAt) d.skillReady = true;
            // Once every monster is down the tower's chest and skill go away.
            if (cleared) d.chestShown = d.skillReady = false;
            break;
        case DungeonKind::PetDungeon:
            if (!cleared && d.nextPetObjectAt >= 0 && now >= d.nextPetObjectAt) d.petObjectShown = true;
            if (cleared) d.petObjectShown = false;
            break;
        case DungeonKind::Ice:
            // At the top of the chains the fight can reach the last monster and the boss.
            if (in.outOfReach > 0 && s.course.finished) {
                in.outOfReach = 0;
                Record(s, now, "top of the chains reached");
            }
            break;
        case DungeonKind::Pirate:
            // The pirate visit ends EjectMs after the course is finished; clearNoticed lets this
            // happen only once.
            if (!d.clearNoticed && s.course.finished) {
                d.clearNoticed = true;
                d.ejectAt = now + EjectMs;
            }
            break;
        case DungeonKind::Ruins:
        case DungeonKind::TrialTower:
            // The floor counts as cleared when the last monster fell (in.clearedAt), so the
            // tower's next floor and the eject time are measured from that moment.
            if (cleared && !d.clearNoticed) FloorCleared(s, d, info, in.clearedAt >= 0 ? in.clearedAt : now);
            if (d.nextFloorAt >= 0 && now >= d.nextFloorAt) NextFloor(s, d, info, now);
            break;
        default: break;
    }
    // ejectAt is cleared before leaving so it fires once, and the visit ends at the due time
    // rather than at now.
    if (d.ejectAt >= 0 && now >= d.ejectAt) {
        const int64_t at = d.ejectAt;
        d.ejectAt = -1;
        LeaveInterior(s, in, "finished", at);
    }
}

// The earliest due time among the pending timers, -1 when none. A timer whose piece already shows
// is left out; were its past time returned, AdvanceDungeon's loop would advance no further.
int64_t NextKindEvent(const DungeonWorld& d, const DungeonInfo& info) {
    const Interior& in = d.interior;
    if (!in.inside) return -1;
    const bool cleared = InteriorCleared(in);
    int64_t next = -1;
    // Ignores timers that are not pending and negative times, keeping the smallest of the rest.
    auto consider = [&next](bool pending, int64_t at) {
        if (pending && at >= 0 && (next < 0 || at < next)) next = at;
    };
    consider(true, d.nextFloorAt);
    consider(true, d.ejectAt);
    consider(info.kind == DungeonKind::TowerDefence && !cleared && !d.chestShown, d.nextChestAt);
    consider(info.kind == DungeonKind::TowerDefence && !cleared && !d.skillReady, d.skillReadyAt);
    consider(info.kind == DungeonKind::PetDungeon && !cleared && !d.petObjectShown, d.nextPetObjectAt);
    return next;
}

void AddKindPieces(Scene& scene, const GameState& s, const DungeonWorld& d, const DungeonInfo& info) {
    const int W = s.width, H = s.height;
    // Placed left of the centre, under the top bar; pirate's hint uses the same spot, and pirate
    // has no floors.
    if (HasFloors(info)) scene.elements.push_back(TextElement(W / 2 - 200, 84, "第" + std::to_string(d.floor) + "层", 0xF0D890));
    switch (info.kind) {
        case DungeonKind::TowerDefence:
            if (d.chestShown) {  // in the centre
                scene.elements.push_back(BoxElement({W / 2 - 80, H / 2 - 100, 160, 70}, 0x3A2810, 0x4C3618));
                scene.elements.push_back(TextElement(W / 2 - 24, H / 2 - 88, "宝箱奖励", 0xF8E070));
                // The picture carries A with TowerChest, so its click reaches KindAction.
                scene.elements.push_back(PictureElement(W / 2 - 3, H / 2 - 58, ChestRewardPicture, A, Index(DungeonButton::TowerChest)));
            }
            if (d.skillReady) {  // in the right half
                // A dark backing just behind the skill icon, 4 px to its left and above.
                scene.elements.push_back(BoxElement({W / 2 + 196, 246, 12, 13}, 0x181828));
                scene.elements.push_back(PictureElement(W / 2 + 200, 250, TowerSkillPicture, A, Index(DungeonButton::TowerSkill)));
            }
            break;
        case DungeonKind::Ruins:
            if (d.chestShown)  // in the bottom half
                scene.elements.push_back(PictureElement(W / 2 - 100, H / 2 + 100, RuinsChestPicture, A, Index(DungeonButton::RuinsChest)));
            if (d.nextFloorShown) {  // in the right half
                // The box and the caption carry the same button, so a click on either counts.
                scene.elements.push_back(BoxElement({W / 2 + 112, H / 2 + 52, 64, 30}, 0x405878, 0, A, Index(DungeonButton::NextFloor)));
                scene.elements.push_back(TextElement(W / 2 + 120, H / 2 + 60, "下一层", 0xF8F0C0, Bold14, A, Index(DungeonButton::NextFloor)));
            }
            break;
        case DungeonKind::PetDungeon:
            if (d.petObjectShown)  // in the right half
                scene.elements.push_back(PictureElement(W / 2 + 150, H / 2 + 40, PetDungeonPicture, A, Index(DungeonButton::PetObject)));
            break;
        case DungeonKind::Ice:
            if (d.bossOfferShown) {  // in the right half, its buttons bold at 14 px
                scene.elements.push_back(BoxElement({W / 2 + 40, 130, 240, 90}, 0x203048, 0x2C3E5A));
                scene.elements.push_back(TextElement(W / 2 + 56, 142, "是否立即挑战BOSS？", 0xE8E8E8));
                const int atOnce = Index(DungeonButton::BossNow), cancel = Index(DungeonButton::BossCancel);
                scene.elements.push_back(BoxElement({W / 2 + 60, 176, 56, 28}, 0x806040, 0, A, atOnce));
                scene.elements.push_back(TextElement(W / 2 + 68, 183, "挑战", 0xF8F8F8, Bold14, A, atOnce));
                scene.elements.push_back(BoxElement({W / 2 + 190, 176, 56, 28}, 0x806040, 0, A, cancel));
                scene.elements.push_back(TextElement(W / 2 + 198, 183, "取消", 0xF8F8F8, Bold14, A, cancel));
            }
            break;
        case DungeonKind::Pirate:
            // Shown the whole time the character is in the pirate course.
            scene.elements.push_back(TextElement(W / 2 - 200, 84, "向右前进，到达终点即可通关", 0xF0D890));
            break;
        default: break;
    }
}

void KindAction(GameState& s, DungeonWorld& d, const DungeonInfo& info, DungeonButton button, int64_t now) {
    Interior& in = d.interior;
    // Ignored outside the instance and while dead. Each case also checks that its piece shows, so
    // a late click changes nothing.
    if (!in.inside || in.dead) return;
    switch (button) {
        case DungeonButton::TowerChest:
            if (!d.chestShown) break;
            d.chestShown = false;
            ++d.chestsOpened;
            // Counted from taking, not from showing: taken at 50000 with chestEveryMs 30000, the
            // next shows at 80000.
            d.nextChestAt = now + d.knobs.chestEveryMs;
            Record(s, now, "chest reward taken");
            break;
        case DungeonButton::TowerSkill:
            if (!d.skillReady) break;
            d.skillReady = false;
            ++d.skillsUsed;
            d.skillReadyAt = now + d.knobs.skillChargeMs;
            Record(s, now, "tower skill");
            // The skill takes 3 small monsters at once.
            KillInInterior(s, in, 3, now);
            break;
        case DungeonButton::RuinsChest:
            if (!d.chestShown) break;
            d.chestShown = false;
            ++d.chestsOpened;
            Record(s, now, "ruins chest opened");
            break;
        case DungeonButton::NextFloor:
            if (!d.nextFloorShown) break;
            NextFloor(s, d, info, now);
            // After the refill the fight waits until the automatic fight is switched on again.
            s.autoFight = false;  // a new floor stops the automatic fight
            break;
        case DungeonButton::BossNow:
            if (!d.bossOfferShown) break;
            d.bossOfferShown = in.ownerPromptOpen = false;
            in.outOfReach = 0;  // taken to the boss
            Record(s, now, "boss at once");
            break;
        case DungeonButton::BossCancel:
            if (!d.bossOfferShown) break;
            // outOfReach stays, so the fight cannot reach the last monster and the boss until the
            // chain course is finished.
            d.bossOfferShown = in.ownerPromptOpen = false;
            Record(s, now, "boss offer cancelled");
            break;
        case DungeonButton::PetObject:
            if (!d.petObjectShown) break;
            d.petObjectShown = false;
            ++d.petsCaught;
            // The next object is counted from the catch.
            d.nextPetObjectAt = now + d.knobs.petObjectEveryMs;
            Record(s, now, "pet egg");
            break;
        default: break;
    }
}

}  // namespace sim
