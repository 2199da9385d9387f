// The daily dungeons of the simulated game: the "日常副本" tab of the activity panel (every
// dungeon of the day in the game's own order, "时空幻境" second, the list scrolled by holding its
// arrows, dungeons above the character's level drawn dim, dungeons whose count for the day is
// used left out), the walk to a dungeon's entrance by the list's "前往" link, the entrance
// dialog (its marker and the names of the dungeons it opens; the ruins' own window with its bold
// "挑战"; the prompt for a missing team of the group dungeons), and inside, the instance of
// sim/dungeon_interior.h with each kind's own pieces: the tower-defence chests and skill, the
// ruins' floors with their chests and "下一层", the trial tower's floors, the pet dungeon's
// object; in "冰寒绝境" the chain course of sim/courses.h (the last monster and the boss wait at
// its top, and a prompt offers the boss at once, with a bold 14 px "取消"), in "海贼世界" the
// pirate course, which ends the visit at its goal.
#pragma once

#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "platform/types.h"
#include "sim/dungeon_interior.h"

namespace sim {

struct GameState;
struct Scene;
struct PanelEntry;

enum class DungeonKind { Fight, TowerDefence, Ruins, PetDungeon, Ice, Pirate, TrialTower };

struct DungeonInfo {
    const char* name;        // as the daily-dungeon list shows it
    const char* dialogLine;  // as its entrance dialog lists it
    int entrance;            // index into DungeonEntrances
    int level;               // the level it needs; below that the list draws it dim
    int dailyLimit;
    DungeonKind kind;
    CounterLayout layout;
    bool group;              // "[组]": entered after the prompt for a missing team
};

struct DungeonEntrance {
    const char* keeper;
    Point place;  // where the character stands to talk to the keeper
};

inline constexpr DungeonEntrance DungeonEntrances[] = {
    {"试炼使者", {420, 260}},  {"幻境使者", {640, 480}},  {"海港船长", {900, 220}},   {"冰原守卫", {1150, 560}},
    {"法阵守护", {1380, 300}}, {"材料商人", {760, 760}},  {"塔灵", {1020, 900}},      {"魔神祭司", {1600, 700}},
    {"境穴守卫", {1800, 420}}, {"星宫引路人", {1300, 1000}},
};
inline constexpr int RuinsEntrance = 9;

// In the list's order.
inline constexpr DungeonInfo Dungeons[] = {
    {"经验试炼", "经验试炼", 0, 20, 2, DungeonKind::Fight, CounterLayout::TwoCounters, false},
    {"时空幻境", "时空幻境", 0, 30, 1, DungeonKind::Fight, CounterLayout::OneCounter, false},
    {"金钱宝库", "金钱宝库", 0, 25, 2, DungeonKind::Fight, CounterLayout::TwoCounters, false},
    {"时装幻街", "时装幻街", 1, 30, 3, DungeonKind::Fight, CounterLayout::OneCounter, false},
    {"宠物仙境", "宠物仙境", 1, 30, 3, DungeonKind::PetDungeon, CounterLayout::OneCounter, false},
    {"羽翼神域", "羽翼神域", 1, 35, 3, DungeonKind::Fight, CounterLayout::OneCounter, false},
    {"海贼世界", "海贼副本", 2, 40, 1, DungeonKind::Pirate, CounterLayout::None, false},
    {"连斩之王", "连斩之王", 2, 40, 1, DungeonKind::Fight, CounterLayout::OneCounter, false},
    {"冰寒绝境[普]", "冰寒绝境[普]", 3, 40, 2, DungeonKind::Ice, CounterLayout::TwoCounters, false},
    {"冰寒绝境[精]", "冰寒绝境[精]", 3, 50, 2, DungeonKind::Ice, CounterLayout::TwoCounters, false},
    {"冰寒绝境[难]", "冰寒绝境[难]", 3, 65, 2, DungeonKind::Ice, CounterLayout::TwoCounters, false},
    {"塔防法阵[普]", "塔防法阵[普]", 4, 40, 2, DungeonKind::TowerDefence, CounterLayout::TwoCounters, false},
    {"塔防法阵[精]", "塔防法阵[精]", 4, 50, 2, DungeonKind::TowerDefence, CounterLayout::TwoCounters, false},
    {"塔防法阵[难]", "塔防法阵[难]", 4, 65, 2, DungeonKind::TowerDefence, CounterLayout::TwoCounters, false},
    {"初级材料", "初级材料", 5, 30, 2, DungeonKind::Fight, CounterLayout::TwoCounters, false},
    {"中级材料", "中级材料", 5, 45, 2, DungeonKind::Fight, CounterLayout::TwoCounters, false},
    {"高级材料", "高级材料", 5, 55, 2, DungeonKind::Fight, CounterLayout::TwoCounters, false},
    {"情深深[组]", "情深深[组]", 6, 35, 1, DungeonKind::Fight, CounterLayout::OneCounter, true},
    {"磨练之塔", "磨练之塔", 6, 45, 1, DungeonKind::TrialTower, CounterLayout::OneCounter, false},
    {"魔神塔防[普][组]", "魔神塔防[普][组]", 7, 40, 1, DungeonKind::Fight, CounterLayout::TwoCounters, true},
    {"魔神塔防[精][组]", "魔神塔防[精][组]", 7, 50, 1, DungeonKind::Fight, CounterLayout::TwoCounters, true},
    {"魔神塔防[难][组]", "魔神塔防[难][组]", 7, 60, 1, DungeonKind::Fight, CounterLayout::TwoCounters, true},
    {"双煞境穴[普][组]", "双煞境穴[普][组]", 8, 40, 2, DungeonKind::Fight, CounterLayout::TwoCounters, true},
    {"双煞境穴[精][组]", "双煞境穴[精][组]", 8, 50, 2, DungeonKind::Fight, CounterLayout::TwoCounters, true},
    {"双煞境穴[难][组]", "双煞境穴[难][组]", 8, 60, 2, DungeonKind::Fight, CounterLayout::TwoCounters, true},
    {"星宫遗迹", "星宫遗迹", 9, 55, 1, DungeonKind::Ruins, CounterLayout::OneCounter, false},
};
inline constexpr int DungeonCount = int(std::size(Dungeons));

// The list: rows 28 px apart from the anchor ("活跃度") + 28, twelve at a time; the scroll
// arrows at anchor + (456, 60) and + (456, 360) move it one row per ScrollRowMs held.
inline constexpr int DungeonListRows = 12;
inline constexpr int DungeonRowHeight = 28;
inline constexpr int ScrollRowMs = 100;
inline constexpr int PirateTimeLimitMs = 120000;
inline constexpr int EjectMs = 5000;          // a finished tower or ruins puts the character out after this
inline constexpr int NextTowerFloorMs = 1500;

// The buttons of the dungeons, as the index of the game's dungeon action: the interior's own
// buttons first, then these, then the entrance dialog's names at EntranceNameBase + table index.
enum class DungeonButton : int {
    ListUp = 20,
    ListDown,
    TeamConfirm,
    TeamCancel,
    Challenge,
    TowerChest,
    TowerSkill,
    RuinsChest,
    NextFloor,
    PetObject,
    BossNow,     // the ice dungeon's offer of the boss at once: "挑战"
    BossCancel,  // and its bold 14 px "取消"
};
inline constexpr int EntranceNameBase = 100;

// How the scenario wants the dungeons: difficulty, walking, and each kind's timings.
struct DungeonKnobs {
    InteriorKnobs fight;
    int monsters = 8;
    int bosses = 1;
    int walkUnitsPerSecond = 200;  // as fast as the character walks everywhere
    int stalledWalks = 0;          // so many walks to an entrance get stuck halfway
    int chestEveryMs = 3000;       // tower defence: a chest reward pops up
    int skillChargeMs = 4000;      // tower defence: the skill is ready again
    int petObjectEveryMs = 3000;   // pet dungeon: the object shows
    int floors = 3;                // ruins and trial tower
};

struct DungeonWorld {
    DungeonKnobs knobs;
    int listScroll = 0;
    // The walk to an entrance.
    int walkingTo = -1;  // entrance index
    Point walkFrom;
    int64_t walkStart = 0;
    int64_t walkEnd = 0;
    bool walkStalls = false;
    int entranceOpen = -1;  // the entrance dialog (the ruins' window) of this entrance
    int teamPromptFor = -1; // the prompt for a missing team, for this dungeon
    // The dungeon the character is in, or was in last.
    int current = -1;
    Interior interior;
    int floor = 1;
    bool clearNoticed = false;
    int64_t ejectAt = -1;
    int64_t nextFloorAt = -1;
    bool chestShown = false;  // the tower-defence chest reward, or the ruins floor's chest
    int64_t nextChestAt = -1;
    bool nextFloorShown = false;
    bool skillReady = false;
    int64_t skillReadyAt = -1;
    bool petObjectShown = false;
    int64_t nextPetObjectAt = -1;
    bool bossOfferShown = false;
    // What came of it.
    int chestsOpened = 0;
    int skillsUsed = 0;
    int petsCaught = 0;
    std::vector<std::string> visits;  // "<name>: <how it ended>", one per visit
};

int DungeonIndex(const std::string& name);  // into Dungeons; -1 for an unknown name
// The day's list as the game keeps it: every dungeon with its count at 0.
std::vector<PanelEntry> StandardDungeonList();
PanelEntry* DungeonEntry(GameState& state, const std::string& name);
// The entries the list shows now (count not used up), in order, as indices into state.dungeons.
std::vector<int> ListedDungeons(const GameState& state);

// The panel's "前往" on an entry (index into state.dungeons): the walk to its entrance.
void DungeonGo(GameState& state, int entry, int64_t nowMs);
// A click on one of the dungeons' buttons or the entrance dialog's names.
void DungeonAction(GameState& state, int index, int64_t nowMs);
void AdvanceDungeon(GameState& state, int64_t nowMs);
// The list of the "日常副本" tab, from the panel's "活跃度" caption at anchor.
void AddDungeonList(Scene& scene, const GameState& state, Point anchor);
// The entrance dialogs and the dungeon the character is in.
void AddDungeon(Scene& scene, const GameState& state);

// Scenario helpers.
void SetDungeonDone(GameState& state, const std::string& name, int done);
// The character inside the dungeon, its count used, as if it had just entered by its entrance.
void InsideDungeon(GameState& state, const std::string& name, int64_t nowMs);
// The character at the dungeon's entrance with the entrance dialog (or the ruins' window) open.
void AtDungeonEntrance(GameState& state, const std::string& name);

}  // namespace sim
