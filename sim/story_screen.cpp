// What the story shows: its dialog, the pop-ups of new gear, items and skill fruits, the skill
// bar with its arrow, the bag's reward button, the skill window, the bag, the pet window, and the
// black screen of a cut-scene over everything.
#include <algorithm>

#include "sim/game_state.h"
#include "sim/interface.h"
#include "sim/scene.h"
#include "sim/story_parts.h"

namespace sim {
namespace {

constexpr TextStyle Normal{};
constexpr TextStyle Bold{-12, true, false};
constexpr TextStyle Bold14{-14, true, false};
constexpr const char* PetOutPicture = "PetOutTemplate.bmp";
constexpr const char* SkillArrowPicture = "SkillUpgradeTemplate.bmp";
constexpr const char* BagButtonPicture = "BagItemButton.bmp";

// Every clickable element of the story carries this action id, so a click is routed to the story's
// handler.
int A() { return int(Action::Story); }
// k offsets from the button's index, so the three pet slots get the indices PetSlot, PetSlot+1 and
// PetSlot+2.
int B(StoryButton b, int k = 0) { return int(b) + k; }

// The 20x20 box is centred on `centre`, and the box and its "X" carry the same button, so a click
// on either closes.
void AddCloseButton(Scene& scene, Point centre, StoryButton button) {
    scene.elements.push_back(BoxElement({centre.x - 10, centre.y - 10, 20, 20}, 0xA03020, 0x802010, A(), B(button)));
    scene.elements.push_back(TextElement(centre.x - 3, centre.y - 6, "X", 0xF8F8F8, Normal, A(), B(button)));
}

// The dialog of the story quest's giver; the orange button (its corner drawn from the game's crop)
// in the bottom-right quarter turns the pages.
void AddDialog(Scene& scene, const GameState& s) {
    const TrackedQuest* q = StoryTracked(s);
    // Nothing shows unless the dialog is open and the story quest is in the tracker.
    if (!s.story.dialogOpen || !q) return;
    const StoryQuest& quest = StoryQuests[s.story.quest];
    const int W = s.width, H = s.height;
    scene.elements.push_back(BoxElement({W / 2 - 130, H / 2 - 90, 440, 290}, 0x2A2018, 0x3E3024));
    scene.elements.push_back(TextElement(W / 2 - 115, H / 2 - 66, quest.giver, 0xF0C878));
    std::string line;
    // Hand-in takes precedence over the page; otherwise page 0 shows the request and any later
    // page the quest's name.
    if (q->stage == QuestStage::HandIn) line = std::string(quest.name) + "，多谢少侠！";
    else if (s.story.dialogPage == 0) line = "少侠来得正好，我这里有一事相求。";
    else line = std::string("【") + quest.name + "】就拜托少侠了。";
    scene.elements.push_back(TextElement(W / 2 - 115, H / 2 - 38, line, 0xE8E0D0));
    // On an 800x600 window this puts the button at (580, 450), inside the dialog box, which spans
    // x 270..710 and y 210..500.
    const Rect button{W / 2 + 180, H / 2 + 150, 72, 26};
    scene.elements.push_back(BoxElement(button, 0xF08828, 0xE07818, A(), B(StoryButton::DialogNext)));
    scene.elements.push_back(PictureElement(button.x, button.y, ButtonCornerPicture, A(), B(StoryButton::DialogNext)));
    // "继续" shows only on the first page while going to the giver; every other case reads "好的".
    const char* caption = q->stage == QuestStage::ToGiver && s.story.dialogPage == 0 ? "继续" : "好的";
    scene.elements.push_back(TextElement(button.x + 24, button.y + 7, caption, 0x301000, Normal, A(), B(StoryButton::DialogNext)));
}

void AddPopUp(Scene& scene, int x, int y, const std::string& line, const char* caption, TextStyle style, StoryButton button) {
    scene.elements.push_back(BoxElement({x, y, 210, 56}, 0x242C38, 0x303A48));
    scene.elements.push_back(TextElement(x + 10, y + 8, line, 0xE8E8E8));
    // The caption is measured before the green box is pushed, so the box fits the caption with 6
    // px at each side and 4 px above and below, whatever the caption and style.
    Element text = TextElement(x + 130, y + 30, caption, 0xF8F0C0, style, A(), B(button));
    const Rect t = ElementBounds(text);
    scene.elements.push_back(BoxElement({t.x - 6, t.y - 4, t.w + 12, t.h + 8}, 0x3C7040, 0x2C5830, A(), B(button)));
    scene.elements.push_back(text);
}

// The skill bar at the bottom with its arrow while something can be learned or upgraded, and the
// bag's reward button while a reward waits.
void AddBottomBar(Scene& scene, const GameState& s) {
    const Story& story = s.story;
    const int W = s.width, H = s.height;
    // Anything waiting keeps the bar up even when no story quest is set.
    const bool pending = !story.skillsWaiting.empty() || story.skillPoints > 0 || story.rewardWaiting > 0;
    if (story.quest < 0 && !pending) return;  // no story under way
    scene.elements.push_back(BoxElement({W / 2 - 200, H - 46, 360, 40}, 0x1C1814, 0x2C241C));
    // Six 28 px slots at a 36 px pitch run from W/2-190 to W/2+18.
    for (int k = 0; k < 6; ++k)
        scene.elements.push_back(BoxElement({W / 2 - 190 + 36 * k, H - 40, 28, 28}, 0x404858, 0x303848));
    // The arrow appears while a skill waits to be learned or points wait to be spent.
    if (!story.skillsWaiting.empty() || story.skillPoints > 0)
        scene.elements.push_back(PictureElement(W / 2 - 180, H - 38, SkillArrowPicture, A(), B(StoryButton::SkillArrow)));
    if (story.rewardWaiting > 0)
        scene.elements.push_back(PictureElement(W / 2 + 60, H - 34, BagButtonPicture, A(), B(StoryButton::BagButton)));
}

// The skill window, tall: its "学习" (or "升级") caption low in the bottom half, the button under
// it, the close button at its top.
void AddSkillWindow(Scene& scene, const GameState& s) {
    const Story& story = s.story;
    const int W = s.width;
    scene.elements.push_back(BoxElement({W / 2 - 260, 30, 330, 520}, 0x1E2430, 0x2A3242));
    scene.elements.push_back(TextElement(W / 2 - 240, 44, "技能", 0xF8E070));
    // At most eight skills are listed, 24 px apart, from y 80 to 248.
    for (size_t k = 0; k < story.skills.size() && k < 8; ++k)
        scene.elements.push_back(TextElement(W / 2 - 230, 80 + 24 * int(k), story.skills[k], 0xE0E8F0));
    std::string next;
    // Skill points take precedence over a waiting skill, matching the caption below.
    if (story.skillPoints > 0) next = "技能点：" + std::to_string(story.skillPoints);
    else if (!story.skillsWaiting.empty()) next = "可学：" + story.skillsWaiting.front();
    scene.elements.push_back(TextElement(W / 2 - 230, 430, next, 0xE8E8E8));
    const char* caption = story.skillPoints > 0 ? "升级" : story.skillsWaiting.empty() ? "" : "学习";
    // With nothing to learn or upgrade the caption is empty, so "无" is drawn instead.
    Element title = TextElement(W / 2 - 120, 463, *caption ? caption : "无", 0xF8F0C0, Bold14);
    // The confirm button and the close button both hang off this centre; if it falls at y 470, the
    // close button lands at y 44, just inside the window's top edge at 30.
    const Point q = TextCentre(title);
    scene.elements.push_back(title);
    scene.elements.push_back(BoxElement({q.x - 30, q.y + 24, 60, 22}, 0x3C7040, 0x2C5830, A(), B(StoryButton::SkillConfirm)));
    scene.elements.push_back(TextElement(q.x - 12, q.y + 29, "确认", 0xF8F8F8, Normal, A(), B(StoryButton::SkillConfirm)));
    AddCloseButton(scene, {q.x + 94, q.y - 426}, StoryButton::SkillClose);
}

// The bag on its tab "全部"; the close button at the tab + (350, -25).
void AddBag(Scene& scene, const GameState& s) {
    const int W = s.width;
    scene.elements.push_back(BoxElement({W / 2 - 250, 60, 400, 300}, 0x2A2420, 0x3A3228));
    Element tab = TextElement(W / 2 - 230, 90, "全部", 0xF8F0C0);
    // The tab's centre anchors the other two tabs' x and the close button, while their y stays at
    // 90.
    const Point a = TextCentre(tab);
    scene.elements.push_back(tab);
    scene.elements.push_back(TextElement(a.x + 40, 90, "装备", 0xB0B0B0));
    scene.elements.push_back(TextElement(a.x + 80, 90, "道具", 0xB0B0B0));
    // Twelve cells, six per row at a 44 px pitch; k = 7 gives column 1, row 1, so the cell sits at
    // (W/2-186, 164).
    for (int k = 0; k < 12; ++k)
        scene.elements.push_back(BoxElement({W / 2 - 230 + 44 * (k % 6), 120 + 44 * (k / 6), 36, 36}, 0x403830, 0x302820));
    AddCloseButton(scene, {a.x + 350, a.y - 25}, StoryButton::BagClose);
}

// The pet window: the eggs of caught pets in a row at the caption "选" + (34..64, -136), the
// deploy button with the gold corner, the close button at that corner + (101, -157).
void AddPetWindow(Scene& scene, const GameState& s) {
    const Story& story = s.story;
    const int W = s.width;
    scene.elements.push_back(BoxElement({W / 2 + 20, 118, 240, 190}, 0x24202C, 0x34303E));
    scene.elements.push_back(TextElement(W / 2 + 30, 124, "宠物", 0xF8E070));
    Element choose = TextElement(W / 2 + 40, 262, "选", 0xF8F0C0, Bold);
    // The caption's centre anchors the three egg slots, at x offsets 34, 49 and 64 and 136 px
    // above it.
    const Point c = TextCentre(choose);
    scene.elements.push_back(choose);
    scene.elements.push_back(TextElement(W / 2 + 56, 262, "择宠物蛋打开", 0xD0D0D0));
    for (int k = 0; k < 3; ++k) {
        const Point slot{c.x + 34 + 15 * k, c.y - 136};
        // Slots 0 to 2 of eggs are read, so eggs must hold at least three entries.
        const bool egg = story.eggs[size_t(k)];
        // A slot with an egg is filled gold; an empty slot gets a border colour of 0.
        scene.elements.push_back(BoxElement({slot.x - 6, slot.y - 6, 13, 13}, egg ? 0xF0E0A0 : 0x403848, egg ? 0xD0B070 : 0,
                                            A(), B(StoryButton::PetSlot, k)));
    }
    scene.elements.push_back(TextElement(W / 2 + 30, 160, "宠物数：" + std::to_string(story.pets), 0xE0E0E0));
    scene.elements.push_back(TextElement(W / 2 + 30, 180, story.petOut ? "出战中" : "休息中", 0xE0E0E0));
    const Rect deploy{W / 2 + 140, 278, 64, 24};
    scene.elements.push_back(BoxElement(deploy, 0xF08828, 0xE07818, A(), B(StoryButton::PetDeploy)));
    scene.elements.push_back(PictureElement(deploy.x, deploy.y, ButtonCornerPicture, A(), B(StoryButton::PetDeploy)));
    scene.elements.push_back(TextElement(deploy.x + 20, deploy.y + 6, "出战", 0x301000, Normal, A(), B(StoryButton::PetDeploy)));
    // This places the centre at (W/2+245, 127), near the window's top-right corner, which spans x
    // W/2+20..W/2+260 and y 118..308.
    AddCloseButton(scene, {deploy.x + 4 + 101, deploy.y + 6 - 157}, StoryButton::PetClose);
}

void AddEggNotice(Scene& scene, const GameState& s) {
    const int W = s.width, H = s.height;
    scene.elements.push_back(BoxElement({W - 230, H - 120, 200, 40}, 0x302818, 0x403420));
    scene.elements.push_back(TextElement(W - 220, H - 114, "获得宠物蛋", 0xF0E0C0));
    scene.elements.push_back(TextElement(W - 220, H - 96, "点击打开", 0xF8D070, Bold));
}

}  // namespace

void AddStory(Scene& scene, const GameState& s) {
    const Story& story = s.story;
    AddStoryDungeon(scene, s);
    if (story.petOut) scene.elements.push_back(PictureElement(196, 12, PetOutPicture));
    AddBottomBar(scene, s);
    // The notice stays while any slot holds an egg.
    if (std::any_of(story.eggs.begin(), story.eggs.end(), [](bool egg) { return egg; })) AddEggNotice(scene, s);
    const int W = s.width;
    // Only the front of each queue shows, one pop-up at a time per kind.
    if (!story.gearWaiting.empty())
        AddPopUp(scene, W / 2 + 20, 320, "获得新装备：" + story.gearWaiting.front(), "装备", Bold, StoryButton::Equip);
    if (!story.itemsWaiting.empty())
        AddPopUp(scene, W / 2 + 20, 384, "获得新物品：" + story.itemsWaiting.front(), "使用", Bold, StoryButton::Use);
    if (story.fruits > 0) AddPopUp(scene, W / 2 - 320, 380, "获得技能果实", "技能果", Bold14, StoryButton::EatFruit);
    if (story.skillWindowOpen) AddSkillWindow(scene, s);
    if (story.bagOpen) AddBag(scene, s);
    if (story.petWindowOpen) AddPetWindow(scene, s);
    // The dialog and the escort pop-up are pushed after the windows, and the cut-scene last of
    // all.
    AddDialog(scene, s);
    AddStoryEscort(scene, s);
    // The cut-scene's box covers the whole window and carries the CutScene button; being pushed
    // last, it sits over every other element.
    if (story.cutSceneEnd >= 0) {  // the whole window, taking every click
        scene.elements.push_back(BoxElement({0, 0, s.width, s.height}, story.knobs.cutSceneColour, 0, A(), B(StoryButton::CutScene)));
        scene.elements.push_back(TextElement(s.width / 2 - 60, s.height / 2, "很久很久以前……", 0x909090));
    }
}

}  // namespace sim
