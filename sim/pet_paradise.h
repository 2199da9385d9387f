// Pet paradise ("宠物天堂") of the simulated Velmora: a paw icon in the top bar opens the stage panel,
// with its modes "普通" and "英雄" and two pages of twelve stages in a 3 x 4 grid. A stage slot
// opens when the character's level reaches the stage's and the stage has not been cleared today
// in that mode; inside, monsters come in waves counted by "剩余怪物" (the counter reads 0 for a
// moment between two waves), the automatic fight kills them, and the leave control "开" takes the
// character back to the panel. A character too weak for a stage dies there and can only revive
// weakened ("虚弱复活"), out of the stage.
//
// Every panel piece hangs off the centre h of the caption "英雄": page one at h + (-95, 38), page
// two at h + (174, 36), the first slot at h + (-94, 145) with columns 130 and rows 110 px apart,
// and the close button at h + (581, -25).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/types.h"
#include "sim/dungeon_interior.h"

namespace sim {

struct GameState;
struct Scene;

inline constexpr int PetStagesPerPage = 12;
inline constexpr int PetStageCount = 2 * PetStagesPerPage;
inline constexpr int PetParadiseOpenMs = 300;
inline constexpr int PetParadiseUnlockLevel = 30;  // the icon shows from this level on

// The level a stage needs, per mode (0 普通, 1 英雄).
int PetStageLevel(int mode, int stage);

enum class PetParadiseButton : int {
    Icon,
    Close,
    ModeNormal,
    ModeHero,
    PageOne,
    PageTwo,
    Slot,              // + 0..11: the slots of the page shown
    Interior = Slot + PetStagesPerPage,  // + InteriorButton: the stage's own buttons
};

// How the scenario wants the stages.
struct PetParadiseKnobs {
    int waves = 3;
    int waveSize = 4;
    int waveGapMs = 800;      // the counter reads 0 this long before the next wave shows
    int killMs = 600;         // automatic-fight time per monster
    int deadlyFrom = PetStageCount;  // stages from this index on kill the character
    int deathAfterMs = 4000;  // fight time before it falls there
    bool iconWorks = true;    // false: the icon opens nothing
};

struct PetParadise {
    bool panelOpen = false;
    int64_t opensAt = -1;
    int mode = 0;   // 0 普通, 1 英雄
    int page = 0;
    std::array<std::array<bool, PetStageCount>, 2> cleared{};  // today, per mode
    int stage = -1;        // the stage the character is in (or was in last), index 0..23
    int stageMode = 0;
    Interior interior;
    int wavesLeft = 0;     // waves still to come after the one shown
    int64_t nextWaveAt = -1;
    PetParadiseKnobs knobs;
    std::vector<std::string> visits;  // "<stage>: <how it ended>"
};

void PetParadiseAction(GameState& state, int index, int64_t nowMs);
void AdvancePetParadise(GameState& state, int64_t nowMs);
void AddPetParadise(Scene& scene, const GameState& state);
// Esc closes the panel; false when it was not open.
bool ClosePetParadise(GameState& state);

// Scenario helpers.
// The stage panel open in a mode and on a page.
void PetParadiseOpen(GameState& state, int mode, int page);
// Where the panel's "英雄" caption shows in a window of the state's size (its centre).
Point PetParadiseHeroCentre(const GameState& state);

}  // namespace sim
