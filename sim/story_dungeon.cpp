// The story dungeons: the way in (a portal in the left half, or a banner whose "点击进入" sits 250 px
// right of the dungeon's name) where the quest's step is, and inside, an instance with its
// monsters, a wild pet to catch ("点击抓捕") once they are down in some, chest rewards and the
// tower skill in the tower-defence one, and "离开副本" with its button once it is finished; a
// finished dungeon puts the character out by itself after a while.
#include <algorithm>

#include "sim/game.h"
#include "sim/scene.h"
#include "sim/story_parts.h"

namespace sim {
namespace {

constexpr TextStyle Normal{};
constexpr TextStyle Bold{-12, true, false};
constexpr const char* PortalPicture = "DungeonEntryTemplate.bmp";
constexpr const char* ChestPicture = "ChestRewardButton.bmp";
constexpr const char* TowerSkillPicture = "TowerSkillIcon.bmp";
constexpr Point InsideStart{400, 300};
constexpr int ChestEveryMs = 3000;
constexpr int SkillChargeMs = 4000;
constexpr int TowerSkillKills = 3;
constexpr int64_t ChestSilver = 200;

int A() { return int(Action::Story); }
int B(StoryButton b) { return int(b); }

bool Inside(const GameState& s) { return s.story.dungeon.interior.inside; }

// The way in shows while the character stands at the step's place.
bool AtTheWayIn(const GameState& s) {
    const TrackedQuest* q = StoryTracked(s);
    return q && StepDungeon(s) && q->stage == QuestStage::Step && s.position == q->place && !Inside(s);
}

void Enter(GameState& s, int64_t now) {
    if (!AtTheWayIn(s)) return;
    if (s.story.knobs.dungeonSealed) {
        Record(s, now, "story dungeon sealed");
        return;
    }
    const StoryDungeon& d = *StepDungeon(s);
    StoryDungeonState& dungeon = s.story.dungeon;
    std::vector<std::string> visits = std::move(dungeon.visits);
    dungeon = StoryDungeonState{};
    dungeon.visits = std::move(visits);
    dungeon.quest = d.quest;
    InteriorKnobs fight;
    fight.killMs = 600;
    fight.bossMs = 1500;
    EnterInterior(s, dungeon.interior, StoryQuests[d.quest].target, d.tower ? CounterLayout::TwoCounters : CounterLayout::OneCounter,
                  d.monsters, d.bosses, false, fight, InsideStart, s.position, now);
    if (d.tower) {
        dungeon.nextChestAt = now + ChestEveryMs;
        dungeon.skillReadyAt = now + SkillChargeMs;
    }
    // A new map closes the windows.
    s.story.petWindowOpen = s.story.skillWindowOpen = s.story.bagOpen = false;
}

// Out of the dungeon: the quest's step is done when it was finished (and its pet caught).
void Left(GameState& s, int64_t now) {
    StoryDungeonState& dungeon = s.story.dungeon;
    const StoryDungeon* d = StepDungeon(s);
    const bool done = dungeon.finished && (!d || !d->capture || dungeon.captured);
    dungeon.visits.push_back(dungeon.interior.name + ": " + (done ? "done" : dungeon.interior.leftHow));
    dungeon.ejectAt = -1;
    dungeon.captureShown = dungeon.chestShown = false;
    if (done && d && d->quest == dungeon.quest) StoryStepDone(s, now);
}

void Leave(GameState& s, const std::string& how, int64_t now) {
    LeaveInterior(s, s.story.dungeon.interior, how, now);
    Left(s, now);
}

void Finish(GameState& s, int64_t at) {
    StoryDungeonState& dungeon = s.story.dungeon;
    const StoryDungeon* d = StepDungeon(s);
    dungeon.finished = true;
    dungeon.ejectAt = at + s.story.knobs.ejectMs;
    dungeon.captureShown = d && d->capture && !dungeon.captured;
    Record(s, at, "story dungeon finished " + dungeon.interior.name);
}

void Catch(GameState& s, int64_t now) {
    StoryDungeonState& dungeon = s.story.dungeon;
    if (!dungeon.captureShown) return;
    dungeon.captureShown = false;
    dungeon.captured = true;
    auto free = std::find(s.story.eggs.begin(), s.story.eggs.end(), false);
    if (free != s.story.eggs.end()) *free = true;
    Record(s, now, "pet caught");
}

// The tower-defence pieces due by `until`.
void AdvanceTowerPieces(GameState& s, int64_t until) {
    StoryDungeonState& dungeon = s.story.dungeon;
    if (dungeon.nextChestAt >= 0 && dungeon.nextChestAt <= until) {
        dungeon.chestShown = true;
        dungeon.nextChestAt = -1;
    }
    if (dungeon.skillReadyAt >= 0 && dungeon.skillReadyAt <= until) {
        dungeon.skillReady = true;
        dungeon.skillReadyAt = -1;
    }
}

void AddInside(Scene& scene, const GameState& s) {
    const StoryDungeonState& dungeon = s.story.dungeon;
    const int W = s.width, H = s.height;
    const int base = B(StoryButton::Interior);
    AddInterior(scene, s, dungeon.interior, A(), base);
    if (dungeon.captureShown) {
        // "点击抓捕" in the top half; its button 140 px to the right.
        Element prompt = TextElement(W / 2 - 160, 130, "点击抓捕", 0xF8D070, Bold);
        const Point c = TextCentre(prompt);
        scene.elements.push_back(BoxElement({c.x - 30, c.y - 16, 220, 32}, 0x2C3828, 0x3A4834));
        scene.elements.push_back(BoxElement({c.x + 140 - 26, c.y - 11, 52, 22}, 0x3C7040, 0x2C5830, A(), B(StoryButton::Capture)));
        scene.elements.push_back(TextElement(c.x + 140 - 12, c.y - 6, "抓捕", 0xF8F8F8, Normal, A(), B(StoryButton::Capture)));
        scene.elements.push_back(prompt);
        scene.elements.push_back(BoxElement({W / 2 - 60, H / 2 + 10, 24, 20}, 0xE0A0C0, 0xC080A0));  // the wild pet
    }
    if (dungeon.chestShown) scene.elements.push_back(PictureElement(W / 2 - 3, H / 2 + 40, ChestPicture, A(), B(StoryButton::Chest)));
    if (dungeon.skillReady)
        scene.elements.push_back(PictureElement(W / 2 + 150, 130, TowerSkillPicture, A(), B(StoryButton::TowerSkill)));
    if (dungeon.finished) {
        // "离开副本" in the right half, its button 115 px right of "开副本".
        Element leave = TextElement(W / 2 + 40, H - 120, "离开副本", 0xF8E070, Bold);  // clear of the pet window
        const Rect r = ElementBounds(leave);
        const Point tail{r.x + r.w - r.w * 3 / 8, r.y + r.h / 2};  // the middle of its last three characters
        scene.elements.push_back(BoxElement({r.x - 10, r.y - 10, 210, r.h + 20}, 0x302838, 0x403450));
        scene.elements.push_back(leave);
        scene.elements.push_back(BoxElement({tail.x + 115 - 24, tail.y - 11, 48, 22}, 0xC06018, 0xA04810, A(), B(StoryButton::LeaveDungeon)));
        scene.elements.push_back(TextElement(tail.x + 115 - 12, tail.y - 6, "传送", 0xF8F8F8, Normal, A(), B(StoryButton::LeaveDungeon)));
    }
    AddInteriorPrompts(scene, s, dungeon.interior, A(), base);
}

}  // namespace

const StoryDungeon* StepDungeon(const GameState& s) {
    for (const StoryDungeon& d : StoryDungeons)
        if (d.quest == s.story.quest) return &d;
    return nullptr;
}

void AdvanceStoryDungeon(GameState& s, int64_t now) {
    StoryDungeonState& dungeon = s.story.dungeon;
    Interior& in = dungeon.interior;
    // The instance stops at each clear; the tower's pieces come due on the way.
    for (int guard = 0; in.inside && guard < 1000; ++guard) {
        AdvanceInterior(s, in, now);
        AdvanceTowerPieces(s, in.clock);
        if (!in.inside) {
            Left(s, in.clock);
            return;
        }
        if (!dungeon.finished && InteriorCleared(in)) Finish(s, in.clock);
        if (dungeon.ejectAt >= 0 && dungeon.ejectAt <= now) {
            Leave(s, "put out", dungeon.ejectAt);
            return;
        }
        if (in.clock >= now) return;
    }
}

void StoryDungeonAction(GameState& s, int index, int64_t now) {
    StoryDungeonState& dungeon = s.story.dungeon;
    if (index >= B(StoryButton::Interior)) {
        const int button = index - B(StoryButton::Interior);
        if (!Inside(s) || button < 0 || button >= int(InteriorButton::Count)) return;
        InteriorAction(s, dungeon.interior, InteriorButton(button), now);
        if (!Inside(s)) Left(s, now);
        return;
    }
    switch (StoryButton(index)) {
        case StoryButton::Portal:
        case StoryButton::Banner: Enter(s, now); break;
        case StoryButton::Capture: Catch(s, now); break;
        case StoryButton::Chest:
            if (!dungeon.chestShown) break;
            dungeon.chestShown = false;
            ++dungeon.chests;
            s.silver += ChestSilver;
            if (!dungeon.finished) dungeon.nextChestAt = now + ChestEveryMs;
            Record(s, now, "story chest opened");
            break;
        case StoryButton::TowerSkill:
            if (!dungeon.skillReady) break;
            dungeon.skillReady = false;
            ++dungeon.towerSkills;
            if (!dungeon.finished) dungeon.skillReadyAt = now + SkillChargeMs;
            KillInInterior(s, dungeon.interior, TowerSkillKills, now);
            Record(s, now, "tower skill");
            break;
        case StoryButton::LeaveDungeon:
            if (Inside(s) && dungeon.finished) Leave(s, "leave", now);
            break;
        default: break;
    }
}

void AddStoryDungeon(Scene& scene, const GameState& s) {
    if (Inside(s)) {
        AddInside(scene, s);
        return;
    }
    if (!AtTheWayIn(s)) return;
    const StoryDungeon& d = *StepDungeon(s);
    const int W = s.width, H = s.height;
    const std::string name = StoryQuests[d.quest].target;
    if (!d.byBanner) {
        // The portal: its top is the game's crop; a click a little right of it and below walks in.
        const Point top{W / 4, H / 2 - 80};
        const int portal = B(StoryButton::Portal);
        scene.elements.push_back(BoxElement({top.x - 8, top.y + 4, 64, 56}, 0x6038A0, 0x402878, A(), portal));
        scene.elements.push_back(PictureElement(top.x, top.y, PortalPicture, A(), portal));
        scene.elements.push_back(TextElement(top.x - 4, top.y + 64, name, 0xF0E0F8));
        return;
    }
    // The banner: the dungeon's name is the button, "点击进入" 250 px right of it.
    const int banner = B(StoryButton::Banner);
    Element hint = TextElement(W / 2 + 170, 150, "点击进入", 0xF8E070, Bold);
    const Point e = TextCentre(hint);
    scene.elements.push_back(BoxElement({e.x - 320, e.y - 16, 380, 32}, 0x30283C, 0x40344E));
    scene.elements.push_back(BoxElement({e.x - 290, e.y - 12, 80, 24}, 0x7050A0, 0x583C88, A(), banner));
    scene.elements.push_back(TextElement(e.x - 274, e.y - 6, name, 0xF8F8F8, Normal, A(), banner));
    scene.elements.push_back(hint);
}

}  // namespace sim
