/*
 * Runs the pet paradise activity. The top-bar icon schedules the panel to open PetParadiseOpenMs
 * later, and AdvancePetParadise opens it and drives a stage's interior wave by wave.
 * PetParadiseAction routes each clicked element back by its button index, and AddPetParadise draws
 * the icon and then either the stage or the panel from the same state. Entering a stage closes the
 * panel, leaving through the leave control reopens it, and a full clear is marked per mode in
 * cleared.
 */
#include "sim/pet_paradise.h"

#include <algorithm>

#include "sim/dungeon_interior.h"
#include "sim/game.h"
#include "sim/scene.h"

namespace sim {
namespace {

constexpr TextStyle Normal{};
constexpr const char* IconPicture = "PetParadiseIconTemplate.bmp";
const char* const ModeNames[2] = {"普通", "英雄"};

int A() { return int(Action::PetParadise); }
// Button index of b plus k: with Slot at 6 and Interior at 18, slot 3 is 9 and interior button 2
// is 20.
int B(PetParadiseButton b, int k = 0) { return int(b) + k; }

std::string StageName(int stage) { return "第" + std::to_string(stage + 1) + "关"; }

// Open only if the level reaches the mode's requirement and this mode's clear flag is unset;
// normal stage 5 needs level 20, hero stage 5 needs level 40.
bool StageOpens(const GameState& s, int stage) {
    const PetParadise& p = s.petParadise;
    return s.level >= PetStageLevel(p.mode, stage) && !p.cleared[size_t(p.mode)][size_t(stage)];
}

void EnterStage(GameState& s, int slot, int64_t now) {
    PetParadise& p = s.petParadise;
    // Slots are numbered per page, so page 1, slot 3 is stage 15.
    const int stage = p.page * PetStagesPerPage + slot;
    if (!StageOpens(s, stage)) {
        Record(s, now, "pet stage closed " + StageName(stage));
        return;
    }
    const PetParadiseKnobs& k = p.knobs;
    InteriorKnobs fight;
    fight.killMs = k.killMs;
    // Zero means the character never falls; with the default deadlyFrom of PetStageCount, no stage
    // index reaches it.
    fight.deathEveryMs = stage >= k.deadlyFrom ? k.deathAfterMs : 0;
    fight.weakRevivalOnly = true;
    fight.boldRevival = true;
    p.panelOpen = false;
    p.stage = stage;
    p.stageMode = p.mode;
    // The first wave comes with the interior itself, so three waves leave two still to come; zero
    // or fewer waves clamp to none.
    p.wavesLeft = std::max(0, k.waves - 1);
    p.nextWaveAt = -1;
    EnterInterior(s, p.interior, "宠物天堂 " + StageName(stage), CounterLayout::OneCounter, k.waveSize, 0, false, fight,
                  {400, 300}, s.position, now);
    p.interior.waveSize = k.waveSize;
}

// The character is out of the stage: cleared when every wave fell, back at the panel after a
// leave, in town after a weak revival.
void StageLeft(GameState& s, int64_t now) {
    PetParadise& p = s.petParadise;
    const Interior& in = p.interior;
    // Only a clear of the last wave counts; an empty interior with waves still due does not mark
    // the stage.
    const bool cleared = InteriorCleared(in) && p.wavesLeft == 0;
    std::string how = in.leftHow;
    if (cleared) {
        // Marked under the mode the stage was entered in, not the panel's current mode.
        p.cleared[size_t(p.stageMode)][size_t(p.stage)] = true;
        Record(s, now, "pet stage cleared " + StageName(p.stage));
    } else if (how == "leave") {
        how = "left between waves";
    }
    p.visits.push_back(StageName(p.stage) + ": " + (cleared ? "cleared" : how));
    p.nextWaveAt = -1;
    // Tests the interior's own leftHow, because how may have been rewritten above; only the leave
    // control returns to the panel.
    if (in.leftHow == "leave") p.panelOpen = true;
}

void AddPanel(Scene& scene, const GameState& s) {
    const PetParadise& p = s.petParadise;
    // The 英雄 caption is built first because every other panel piece is placed from its centre h;
    // it is pushed later so it follows its box in the list.
    Element hero = TextElement(s.width / 2 - 212, 84, ModeNames[1], p.mode == 1 ? 0xF8E070 : 0xC0C0C0, Normal, A(),
                               B(PetParadiseButton::ModeHero));
    const Point h = TextCentre(hero);
    scene.elements.push_back(BoxElement({h.x - 170, h.y - 50, 770, 470}, 0x1C2A24, 0x2A3C34));
    scene.elements.push_back(TextElement(h.x - 150, h.y - 40, "宠物天堂", 0xF8E0A0));
    scene.elements.push_back(BoxElement({h.x - 74, h.y - 10, 44, 22}, p.mode == 0 ? 0x705020 : 0x3A3040, 0, A(),
                                        B(PetParadiseButton::ModeNormal)));
    scene.elements.push_back(TextElement(h.x - 64, h.y - 6, ModeNames[0], p.mode == 0 ? 0xF8E070 : 0xC0C0C0, Normal, A(),
                                         B(PetParadiseButton::ModeNormal)));
    scene.elements.push_back(BoxElement({h.x - 22, h.y - 10, 44, 22}, p.mode == 1 ? 0x705020 : 0x3A3040, 0, A(),
                                        B(PetParadiseButton::ModeHero)));
    scene.elements.push_back(hero);
    const Point pages[2] = {{h.x - 95, h.y + 38}, {h.x + 174, h.y + 36}};
    const char* pageNames[2] = {"第一页", "第二页"};
    for (int k = 0; k < 2; ++k) {
        const int b = B(k == 0 ? PetParadiseButton::PageOne : PetParadiseButton::PageTwo);
        scene.elements.push_back(BoxElement({pages[k].x - 30, pages[k].y - 11, 60, 22}, p.page == k ? 0x705020 : 0x3A3040, 0, A(), b));
        scene.elements.push_back(TextElement(pages[k].x - 18, pages[k].y - 6, pageNames[k], 0xF0F0F0, Normal, A(), b));
    }
    scene.elements.push_back(BoxElement({h.x + 571, h.y - 35, 20, 20}, 0xA03020, 0x802010, A(), B(PetParadiseButton::Close)));
    scene.elements.push_back(TextElement(h.x + 578, h.y - 31, "X", 0xF8F8F8, Normal, A(), B(PetParadiseButton::Close)));
    for (int slot = 0; slot < PetStagesPerPage; ++slot) {
        const int stage = p.page * PetStagesPerPage + slot;
        // Four columns by three rows: slot 5 is column 1, row 1, centred at h + (36, 255).
        const Point c{h.x - 94 + 130 * (slot % 4), h.y + 145 + 110 * (slot / 4)};
        const bool cleared = p.cleared[size_t(p.mode)][size_t(stage)];
        // The slot's colour follows the level alone; a cleared stage still looks open but reads
        // 已通关 in grey.
        const bool open = s.level >= PetStageLevel(p.mode, stage);
        const int b = B(PetParadiseButton::Slot, slot);
        scene.elements.push_back(BoxElement({c.x - 55, c.y - 42, 110, 84}, open ? 0x305848 : 0x383838, open ? 0x244438 : 0x2C2C2C, A(), b));
        scene.elements.push_back(TextElement(c.x - 18, c.y - 30, StageName(stage), 0xF0F0E0, Normal, A(), b));
        const std::string state = cleared ? "已通关" : open ? "可挑战" : "未开启";
        scene.elements.push_back(TextElement(c.x - 18, c.y - 6, state, open && !cleared ? 0x80F080 : 0xA0A0A0, Normal, A(), b));
        scene.elements.push_back(TextElement(c.x - 30, c.y + 16, "需要" + std::to_string(PetStageLevel(p.mode, stage)) + "级",
                                             0xC0C0C0, Normal, A(), b));
    }
}

}  // namespace

// Normal stages need 10 + 2 × stage and hero stages 30 + 2 × stage, so the last hero stage, 23,
// needs 76.
int PetStageLevel(int mode, int stage) { return (mode == 1 ? 30 : 10) + 2 * stage; }

void PetParadiseAction(GameState& s, int index, int64_t now) {
    PetParadise& p = s.petParadise;
    // Ranges are tested from the highest base down, so interior buttons (18 on) and slots (6 to
    // 17) are split off before the switch.
    if (index >= B(PetParadiseButton::Interior)) {
        const int button = index - B(PetParadiseButton::Interior);
        if (!p.interior.inside || button < 0 || button >= int(InteriorButton::Count)) return;
        InteriorAction(s, p.interior, InteriorButton(button), now);
        // An interior button may take the character out, and the stage's bookkeeping then runs at
        // once.
        if (!p.interior.inside) StageLeft(s, now);
        return;
    }
    if (index >= B(PetParadiseButton::Slot)) {
        if (p.panelOpen) EnterStage(s, index - B(PetParadiseButton::Slot), now);
        return;
    }
    switch (PetParadiseButton(index)) {
        case PetParadiseButton::Icon:
            // The click is recorded even when it schedules nothing: when the panel is open, an
            // open is pending, the character is inside a stage, or iconWorks is off.
            if (!p.panelOpen && p.opensAt < 0 && !p.interior.inside && p.knobs.iconWorks) p.opensAt = now + PetParadiseOpenMs;
            Record(s, now, "pet paradise icon");
            break;
        case PetParadiseButton::Close:
            p.panelOpen = false;
            Record(s, now, "pet paradise closed");
            break;
        case PetParadiseButton::ModeNormal: p.mode = 0; break;
        case PetParadiseButton::ModeHero: p.mode = 1; break;
        case PetParadiseButton::PageOne: p.page = 0; break;
        case PetParadiseButton::PageTwo: p.page = 1; break;
        default: break;
    }
}

void AdvancePetParadise(GameState& s, int64_t now) {
    PetParadise& p = s.petParadise;
    if (p.opensAt >= 0 && p.opensAt <= now) {
        p.opensAt = -1;
        p.panelOpen = true;
        Record(s, now, "pet paradise opened");
    }
    Interior& in = p.interior;
    // The instance stops at each clear; between waves the counter reads 0 until the next shows.
    for (int guard = 0; in.inside && guard < 1000; ++guard) {
        const bool waiting = InteriorCleared(in) && p.wavesLeft > 0;
        // The gap is measured once from the interior clock, when the clear is first seen: a clear
        // at 5000 with a gap of 800 shows the next wave at 5800, and a further pass carries on to
        // now.
        if (waiting && p.nextWaveAt < 0) p.nextWaveAt = in.clock + p.knobs.waveGapMs;
        AdvanceInterior(s, in, waiting ? std::min(now, p.nextWaveAt) : now);
        if (!in.inside) {
            // The time the stage ended is the interior's clock, not now.
            StageLeft(s, in.clock);
            break;
        }
        if (waiting && in.clock >= p.nextWaveAt) {
            RefillInterior(in, p.knobs.waveSize, 0);
            --p.wavesLeft;
            p.nextWaveAt = -1;
            Record(s, in.clock, "pet stage wave");
            continue;
        }
        if (in.clock >= now) break;
    }
}

void AddPetParadise(Scene& scene, const GameState& s) {
    const PetParadise& p = s.petParadise;
    const int W = s.width;
    if (s.level >= PetParadiseUnlockLevel) {  // the paw icon in the top bar
        scene.elements.push_back(BoxElement({W - 380, 12, 30, 30}, 0x5A2A3A, 0x4A2030, A(), B(PetParadiseButton::Icon)));
        scene.elements.push_back(PictureElement(W - 366, 24, IconPicture, A(), B(PetParadiseButton::Icon)));
    }
    if (p.interior.inside) {
        // Interior elements carry button base Interior, so their clicks return through
        // PetParadiseAction's first branch; while inside, the panel is not drawn.
        AddInterior(scene, s, p.interior, A(), B(PetParadiseButton::Interior));
        AddInteriorPrompts(scene, s, p.interior, A(), B(PetParadiseButton::Interior));
    } else if (p.panelOpen) {
        AddPanel(scene, s);
    }
}

bool ClosePetParadise(GameState& s) {
    if (!s.petParadise.panelOpen) return false;
    s.petParadise.panelOpen = false;
    return true;
}

void PetParadiseOpen(GameState& s, int mode, int page) {
    PetParadise& p = s.petParadise;
    p.panelOpen = true;
    p.opensAt = -1;
    // Mode and page are clamped to the two modes and two pages, and any pending icon open is
    // dropped.
    p.mode = std::clamp(mode, 0, 1);
    p.page = std::clamp(page, 0, 1);
}

// Rebuilds the caption exactly as AddPanel places it, so the two must change together.
Point PetParadiseHeroCentre(const GameState& s) { return TextCentre(TextElement(s.width / 2 - 212, 84, ModeNames[1], 0)); }

}  // namespace sim
