// The main story of the simulated Velmora: a chain of story quests that shows in the quest
// tracker with the tag "主", from a fresh character at level 1 to the level wall after the
// level-37 escort of the fairy.
//
// A story quest is taken and handed in through the story's own dialog, whose orange button turns
// its pages; its step is a walk and a fight, a story dungeon (entered by its portal in the left
// half or by a "点击进入" banner, with a wild pet to catch in some), new gear to put on ("装备"),
// an item to use ("使用"), a skill to learn in the skill window, a reward to collect from the bag,
// or the fairy's escort. Hand-ins raise the level, hand out gear, items, skills, skill fruits and
// rewards, and some play a cut-scene that turns the whole window black until it ends or Esc skips
// it. When the next quest needs a higher level than the character has, the tracker shows
// "等级达到" and the story waits.
//
// The pet window (key N) sends the character's pet out ("出战") and opens the eggs of caught pets.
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
struct TrackedQuest;

enum class StoryStep { Talk, Kill, Gather, Dungeon, Equip, Use, Skill, Collect, Escort };

// What a story quest asks and gives.
struct StoryQuest {
    const char* name;
    int level;          // the level it needs
    const char* giver;
    Point giverAt;
    StoryStep step;
    const char* target;  // what its step is about: a monster, a herb, a dungeon, gear, an item, a skill
    Point place;         // where the step happens (walks, fights, dungeon portals, the fairy)
    int levelAfter;      // the character's level once it is handed in
    const char* gear;    // gear handed out with it ("" none)
    const char* item;    // an item handed out with it
    bool skill;          // a new skill to learn
    int fruits;          // skill fruits
    int64_t reward;      // silver waiting in the bag
    bool cutScene;       // a cut-scene plays once it is handed in
};

inline constexpr Point VillageHead{300, 120};
inline constexpr Point Blacksmith{360, 150};
inline constexpr Point Healer{260, 170};
inline constexpr Point General{520, 220};
inline constexpr Point FairyGiver{640, 300};

// The story in its order; the last quest is the wall a fresh story ends at.
inline constexpr StoryQuest StoryQuests[] = {
    {"初入江湖", 1, "村长", VillageHead, StoryStep::Talk, "村长", VillageHead, 3, "布衣", "", false, 0, 0, true},
    {"野狼之患", 3, "村长", VillageHead, StoryStep::Kill, "野狼", {420, 90}, 6, "", "新手礼包", false, 0, 0, false},
    {"采集草药", 6, "药师", Healer, StoryStep::Gather, "草药", {200, 260}, 9, "", "", true, 0, 0, false},
    {"穿上新装", 9, "铁匠", Blacksmith, StoryStep::Equip, "铁剑", Blacksmith, 12, "", "", false, 0, 500, false},
    {"试炼洞穴", 12, "村长", VillageHead, StoryStep::Dungeon, "试炼洞穴", {180, 330}, 16, "皮甲", "", false, 0, 0, true},
    {"领悟技能", 16, "武师", {330, 240}, StoryStep::Skill, "烈焰斩", {330, 240}, 19, "", "", false, 1, 0, false},
    {"服用丹药", 19, "药师", Healer, StoryStep::Use, "回春丹", Healer, 22, "", "", false, 0, 0, false},
    {"收服灵宠", 22, "驯兽师", {460, 330}, StoryStep::Dungeon, "灵兽谷", {470, 380}, 26, "", "", false, 0, 0, true},
    {"领取奖励", 26, "村长", VillageHead, StoryStep::Collect, "奖励", VillageHead, 29, "护腕", "", false, 0, 0, false},
    {"塔防试炼", 29, "将军", General, StoryStep::Dungeon, "法阵试炼", {560, 280}, 33, "", "经验丹", true, 0, 0, false},
    {"击退山贼", 33, "将军", General, StoryStep::Kill, "山贼", {600, 160}, 37, "", "", false, 1, 800, true},
    {"护送仙女", 37, "仙女", FairyGiver, StoryStep::Escort, "仙女", {700, 330}, 37, "", "", false, 0, 0, false},
    {"仙界之门", 38, "仙女", FairyGiver, StoryStep::Talk, "仙女", FairyGiver, 40, "", "", false, 0, 0, true},
};
inline constexpr int StoryQuestCount = int(std::size(StoryQuests));

// What a step gives when it is taken (the gear to put on, the item to use, the skill to learn,
// the reward to collect).
inline constexpr const char* SkillOfTheSkillQuest = "烈焰斩";

// The story's dungeons, by the quest whose step they are.
struct StoryDungeon {
    int quest;          // index into StoryQuests
    bool byBanner;      // entered by the "点击进入" banner instead of the portal
    bool capture;       // a wild pet shows once the monsters are down
    bool tower;         // tower defence: chest rewards and the tower skill
    int monsters;
    int bosses;
};
inline constexpr StoryDungeon StoryDungeons[] = {
    {4, false, false, false, 6, 1},
    {7, true, true, false, 5, 1},
    {9, false, false, true, 10, 1},
};

enum class StoryButton : int {
    DialogNext,   // the dialog's orange button
    CutScene,     // the black screen takes every click and does nothing
    Equip,        // "装备" of the new-gear pop-up
    Use,          // "使用" of the new-item pop-up
    EatFruit,     // the bold "技能果" of the skill-fruit pop-up
    SkillArrow,   // the arrow on the skill bar: opens the skill window
    SkillConfirm, // the skill window's button under its "学习" / "升级"
    SkillClose,
    BagButton,    // the bag's reward button: collects and opens the bag
    BagClose,
    PetDeploy,    // the pet window's "出战"
    PetClose,
    PetSlot,      // + 0..2: the egg slots of the pet window
    EscortDone = PetSlot + 3,  // "确定" of "护送完成"
    Portal,       // the story dungeon's portal in the left half
    Banner,       // the dungeon's name on the "点击进入" banner
    Capture,      // "抓捕" beside "点击抓捕"
    Chest,        // a tower-defence chest reward
    TowerSkill,
    LeaveDungeon, // the button 115 px right of "离开副本"
    Interior,     // + InteriorButton: the dungeon's own buttons
};

struct StoryKnobs {
    uint32_t cutSceneColour = 0;  // the cut-scene's screen; near-black shows that only 0 is black
    int cutSceneMs = 10000;
    int escortMs = 30000;
    int ejectMs = 20000;          // a finished story dungeon puts the character out after this
    bool dungeonSealed = false;   // the way in takes no one
    int onlineRewardEveryMs = 0;  // a reward for time online comes this often; 0: never
};

// The story dungeon the character is in, or was in last.
struct StoryDungeonState {
    int quest = -1;            // the quest whose step it is
    Interior interior;
    bool finished = false;     // every monster down: "离开副本" shows
    int64_t ejectAt = -1;
    bool captureShown = false; // the wild pet and "点击抓捕"
    bool captured = false;
    bool chestShown = false;
    int64_t nextChestAt = -1;
    bool skillReady = false;
    int64_t skillReadyAt = -1;
    int chests = 0;
    int towerSkills = 0;
    std::vector<std::string> visits;  // "<dungeon>: <how it ended>"
};

struct Story {
    int quest = -1;           // index into StoryQuests of the quest in the tracker; -1: none
    int trackedId = -1;       // its id in the tracker
    bool dialogOpen = false;
    int dialogPage = 0;
    int64_t cutSceneEnd = -1;
    // Gear, items, skills and rewards waiting for the player, and what became of them.
    std::vector<std::string> gearWaiting;
    std::vector<std::string> equipped;
    std::vector<std::string> itemsWaiting;
    std::vector<std::string> used;
    std::vector<std::string> skillsWaiting;
    std::vector<std::string> skills;
    int fruits = 0;           // skill fruits waiting to be eaten
    int skillPoints = 0;      // from eaten fruits, for "升级"
    int upgrades = 0;
    bool skillWindowOpen = false;
    int64_t rewardWaiting = 0;
    int collected = 0;
    int64_t nextOnlineRewardAt = -1;
    bool bagOpen = false;
    // Pets.
    bool petWindowOpen = false;
    bool petOut = false;
    int pets = 1;
    std::array<bool, 3> eggs{};  // caught pets still in their eggs
    // The fairy's escort.
    bool escortOffered = false;  // the escort giver's window is the story's
    int64_t escortEnd = -1;      // on the way until then
    bool escortDonePopUp = false;
    StoryDungeonState dungeon;
    StoryKnobs knobs;
};

// The world's hooks.
// The character arrived where a tracked quest is; false when it is not the story's.
bool StoryArrival(GameState& state, TrackedQuest& quest, int64_t nowMs);
void StoryAction(GameState& state, int index, int64_t nowMs);
void AdvanceStory(GameState& state, int64_t nowMs);
void AddStory(Scene& scene, const GameState& state);
// The key N.
void TogglePetWindow(GameState& state, int64_t nowMs);
// Esc: ends the cut-scene, else closes the topmost story window; false when none was open.
bool CloseStoryWindow(GameState& state, int64_t nowMs);

// The tracker's text for a quest waiting for its level.
std::string LevelWallText(int level);

// Scenario helpers.
// A fresh character at level 1 with the first story quest in the tracker.
void FreshCharacter(GameState& state);
// The story at quest `index` (its level reached unless `level` says otherwise), in the tracker.
void StoryAt(GameState& state, int index, int level = 0);
// The story's quest in the tracker at the given stage, the character at its place.
void StoryQuestTaken(GameState& state, int index);

}  // namespace sim
