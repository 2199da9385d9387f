// The story dungeons: the way in (a portal in the left half, or a banner whose "点击进入" sits 250 px
// right of the dungeon's name) where the quest's step is, and the dungeon itself.
#include "sim/game.h"
#include "sim/scene.h"
#include "sim/story_parts.h"

namespace sim {
namespace {

constexpr TextStyle Bold{-12, true, false};
constexpr const char* PortalPicture = "DungeonEntryTemplate.bmp";

int A() { return int(Action::Story); }

// The way in shows while the character stands at the step's place.
bool AtTheWayIn(const GameState& s) {
    const TrackedQuest* q = StoryTracked(s);
    return q && StepDungeon(s) && q->stage == QuestStage::Step && s.position == q->place && !s.travelling;
}

void Enter(GameState& s, int64_t now) {
    if (!AtTheWayIn(s)) return;
    Record(s, now, std::string("story dungeon entered ") + StoryQuests[s.story.quest].target);
}

}  // namespace

const StoryDungeon* StepDungeon(const GameState& s) {
    for (const StoryDungeon& d : StoryDungeons)
        if (d.quest == s.story.quest) return &d;
    return nullptr;
}

void AdvanceStoryDungeon(GameState&, int64_t) {}

void StoryDungeonAction(GameState& s, int index, int64_t now) {
    switch (StoryButton(index)) {
        case StoryButton::Portal:
        case StoryButton::Banner: Enter(s, now); break;
        default: break;
    }
}

void AddStoryDungeon(Scene& scene, const GameState& s) {
    if (!AtTheWayIn(s)) return;
    const StoryDungeon& d = *StepDungeon(s);
    const int W = s.width, H = s.height;
    const std::string name = StoryQuests[d.quest].target;
    if (!d.byBanner) {
        // The portal: its top is the game's crop; a click a little right of it and below walks in.
        const Point top{W / 4, H / 2 - 80};
        const int portal = int(StoryButton::Portal);
        scene.elements.push_back(BoxElement({top.x - 8, top.y + 4, 64, 56}, 0x6038A0, 0x402878, A(), portal));
        scene.elements.push_back(PictureElement(top.x, top.y, PortalPicture, A(), portal));
        scene.elements.push_back(TextElement(top.x - 4, top.y + 64, name, 0xF0E0F8));
        return;
    }
    // The banner: the dungeon's name is the button, "点击进入" 250 px right of it.
    const int banner = int(StoryButton::Banner);
    Element hint = TextElement(W / 2 + 170, 150, "点击进入", 0xF8E070, Bold);
    const Point e = TextCentre(hint);
    scene.elements.push_back(BoxElement({e.x - 320, e.y - 16, 380, 32}, 0x30283C, 0x40344E));
    scene.elements.push_back(BoxElement({e.x - 290, e.y - 12, 80, 24}, 0x7050A0, 0x583C88, A(), banner));
    scene.elements.push_back(TextElement(e.x - 274, e.y - 6, name, 0xF8F8F8, {}, A(), banner));
    scene.elements.push_back(hint);
}

}  // namespace sim
