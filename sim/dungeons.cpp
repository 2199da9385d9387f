/*
 * Leads the character from the panel's list of daily dungeons into an instance. "前往" (DungeonGo)
 * starts a timed walk to the dungeon's entrance, which AdvanceDungeon moves along; on arrival the
 * entrance's dialog (or the ruins' window) opens, and a name click enters at once or through the
 * team prompt for group dungeons. Enter spends one of the day's visits and starts the Interior and
 * then the kind's pieces. DungeonAction routes each Action::Dungeon index to the instance, the
 * entrance names or the other DungeonButtons, and both it and AdvanceDungeon end with NoteVisitEnd
 * to record a visit that has just closed.
 */
#include "sim/dungeons.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "sim/courses.h"
#include "sim/dungeon_kinds.h"
#include "sim/game.h"
#include "sim/scene.h"

namespace sim {
namespace {

constexpr TextStyle Normal{};
constexpr TextStyle Bold14{-14, true, false};
constexpr uint32_t BrightName = 0xF8F8F8;
constexpr uint32_t DimName = 0x8C8C8C;  // binarised at 160 it disappears
constexpr const char* EntryDialogMarkerPicture = "EntryDialogMarker.bmp";
// Where the character stands in every instance on entering.
constexpr Point DungeonStart{200, 320};
constexpr int A = int(Action::Dungeon);

int Index(DungeonButton b) { return int(b); }

// E.g. level 29 against a dungeon's level 30 is locked.
bool Locked(const GameState& s, const DungeonInfo& info) { return s.level < info.level; }

// How many listed rows lie beyond the visible ones: 9 listed with 6 rows gives 3; never below 0.
int MaxScroll(const GameState& s) { return std::max(0, int(ListedDungeons(s).size()) - DungeonListRows); }

void WalkToEntrance(GameState& s, int entrance, int64_t now) {
    DungeonWorld& d = s.dungeon;
    const Point to = DungeonEntrances[entrance].place;
    d.walkingTo = entrance;
    d.walkFrom = s.position;
    d.walkStart = now;
    const double distance = std::hypot(double(to.x - s.position.x), double(to.y - s.position.y));
    // The walk's duration is the distance over walkUnitsPerSecond in ms, at least 200 (500 units
    // at 250 per second → 2000), then passed through AtSpeed. The max(1, …) keeps a zero speed
    // from dividing by zero.
    d.walkEnd = now + AtSpeed(s, std::max<int64_t>(200, int64_t(distance * 1000 / std::max(1, d.knobs.walkUnitsPerSecond))));
    // stalledWalks counts how many coming walks get stuck; each walk uses up one.
    d.walkStalls = d.knobs.stalledWalks > 0;
    if (d.walkStalls) --d.knobs.stalledWalks;
    d.entranceOpen = d.teamPromptFor = -1;
    s.travelling = false;  // the list's link takes over from any other walk
    // The quest travel and the world map's standing place end too.
    s.travelQuest = -1;
    s.fightEnd = -1;
    s.worldMap.standingAt.clear();
    Record(s, now, std::string("walk to ") + DungeonEntrances[entrance].keeper);
}

// Where the walk has got to by `now`; it ends at the entrance, or halfway when it gets stuck.
void AdvanceEntranceWalk(GameState& s, int64_t now) {
    DungeonWorld& d = s.dungeon;
    if (d.walkingTo < 0) return;
    if (s.travelling) {  // another walk took over
        d.walkingTo = -1;
        return;
    }
    const Point to = DungeonEntrances[d.walkingTo].place;
    // A walk that gets stuck stops at the middle of its time.
    const int64_t stopAt = d.walkStalls ? d.walkStart + (d.walkEnd - d.walkStart) / 2 : d.walkEnd;
    // The share of the way done, e.g. start 0, end 2000, now 500 → 0.25; a stuck walk never passes
    // 0.5.
    const double f = double(std::min(now, stopAt) - d.walkStart) / double(std::max<int64_t>(1, d.walkEnd - d.walkStart));
    s.position = {d.walkFrom.x + int(std::lround((to.x - d.walkFrom.x) * f)), d.walkFrom.y + int(std::lround((to.y - d.walkFrom.y) * f))};
    // Still under way: only the position moves.
    if (now < stopAt) return;
    const int entrance = d.walkingTo;
    d.walkingTo = -1;
    // Stuck: the character stays halfway, no dialog opens and walkingTo is already cleared.
    if (d.walkStalls) {
        Record(s, stopAt, "walk stuck");
        return;
    }
    // Snapped onto the exact place, since rounding can leave it a unit off.
    s.position = to;
    d.entranceOpen = entrance;
    Record(s, stopAt, std::string("at ") + DungeonEntrances[entrance].keeper);
}

void Enter(GameState& s, int k, bool tip, int64_t now) {
    DungeonWorld& d = s.dungeon;
    const DungeonInfo& info = Dungeons[k];
    d.entranceOpen = d.teamPromptFor = -1;
    PanelEntry* entry = DungeonEntry(s, info.name);
    // Refused with nothing spent when the panel lacks the entry, the day's visits are used up or
    // the level is too low.
    if (!entry || entry->done >= entry->limit || Locked(s, info)) {
        Record(s, now, std::string("cannot enter ") + info.name);
        return;
    }
    ++entry->done;  // the day's count is used on entering
    d.current = k;
    // A copy, so the kind's changes below leave d.knobs.fight alone.
    InteriorKnobs knobs = d.knobs.fight;
    if (info.kind == DungeonKind::Ruins) knobs.weakRevivalOnly = true;  // no revival in the ruins
    // The pirate visit never gets more than PirateTimeLimitMs.
    if (info.kind == DungeonKind::Pirate) knobs.timeLimitMs = std::min(knobs.timeLimitMs, PirateTimeLimitMs);
    int monsters = 0, bosses = 0;
    // Entering always begins at floor 1.
    KindMonsters(info, d.knobs, 1, monsters, bosses);
    // The character starts at DungeonStart and, on leaving, stands at its entrance.
    EnterInterior(s, d.interior, info.name, info.layout, monsters, bosses, tip, knobs, DungeonStart,
                  DungeonEntrances[info.entrance].place, now);
    // After EnterInterior, so its settings of the interior hold.
    StartKindPieces(s, d, info, now);
}

void ScrollList(GameState& s, int direction, int64_t now) {
    DungeonWorld& d = s.dungeon;
    const int64_t held = now - s.pressedAt;
    // Rows grow with how long the arrow was held: with ScrollRowMs 200, held 650 ms → 3 rows; at
    // least 1.
    const int rows = int(std::max<int64_t>(1, held / ScrollRowMs));
    // The current scroll is first brought down to the present maximum, so a list that has shrunk
    // scrolls from its end; the result stays within 0 and MaxScroll.
    d.listScroll = std::clamp(std::min(d.listScroll, MaxScroll(s)) + direction * rows, 0, MaxScroll(s));
    Record(s, now, std::string("dungeon list ") + (direction < 0 ? "up" : "down") + " held " + std::to_string(held));
}

// A visit that has just ended: noted, and the character off the dungeon's course.
void NoteVisitEnd(GameState& s, bool wasInside) {
    DungeonWorld& d = s.dungeon;
    // Only when the character was inside before the step and is out now; the entry reads "name:
    // leftHow".
    if (!wasInside || d.interior.inside) return;
    d.visits.push_back(d.interior.name + ": " + d.interior.leftHow);
    // The chain or pirate course ends with the visit.
    if (s.course.kind != CourseKind::None) LeaveCourse(s);
}

// In the bottom-right quarter, the marker at its lower right; the names of the entrance's dungeons
// in the 400 x 110 px above and left of the marker.
void AddEntranceDialog(Scene& scene, const GameState& s, int entrance) {
    // The marker 60 px from the right edge and 50 px up from the bottom.
    const Point m{s.width - 60, s.height - 50};
    scene.elements.push_back(BoxElement({m.x - 410, m.y - 130, 430, 150}, 0x1E2A3A, 0x2A3A4E));
    scene.elements.push_back(TextElement(m.x - 390, m.y - 124, DungeonEntrances[entrance].keeper, 0xF0C878));
    int line = 0;
    // At most 3 names, in the order of Dungeons.
    for (int k = 0; k < DungeonCount && line < 3; ++k) {
        if (Dungeons[k].entrance != entrance) continue;
        // Each name carries EntranceNameBase plus its index in Dungeons, which DungeonAction turns
        // back into the dungeon.
        scene.elements.push_back(TextElement(m.x - 380, m.y - 100 + 28 * line, Dungeons[k].dialogLine, BrightName, Normal, A,
                                             EntranceNameBase + k));
        ++line;
    }
    scene.elements.push_back(PictureElement(m.x - 4, m.y - 4, EntryDialogMarkerPicture));
}

// The ruins have no dialog but a window of their own, with a bold 14 px "挑战".
void AddRuinsWindow(Scene& scene, const GameState& s) {
    const int W = s.width, H = s.height;
    scene.elements.push_back(BoxElement({W / 2 - 60, H / 2 + 10, 340, 200}, 0x20203A, 0x2C2C50));
    scene.elements.push_back(TextElement(W / 2 - 40, H / 2 + 24, "星宫遗迹", 0xF8E070));
    scene.elements.push_back(TextElement(W / 2 - 40, H / 2 + 50, "共三层，每层都有星宫宝箱", 0xE8E8E8));
    // DungeonAction takes this only while the ruins' entrance is open.
    scene.elements.push_back(BoxElement({W / 2 + 170, H / 2 + 162, 48, 30}, 0xC06018, 0, A, Index(DungeonButton::Challenge)));
    scene.elements.push_back(TextElement(W / 2 + 180, H / 2 + 170, "挑战", 0xF8F0C0, Bold14, A, Index(DungeonButton::Challenge)));
}

// In the centre.
void AddTeamPrompt(Scene& scene, const GameState& s) {
    const int W = s.width, H = s.height;
    scene.elements.push_back(BoxElement({W / 2 - 150, H / 2 - 50, 300, 110}, 0x28303C, 0x34404E));
    scene.elements.push_back(TextElement(W / 2 - 130, H / 2 - 34, "队伍人数不足，是否单人进入？", 0xE8E8E8));
    // Both buttons in turn: the box and its caption carry the same button.
    for (const auto& [x, caption, button] : {std::tuple{W / 2 - 90, "确定", DungeonButton::TeamConfirm},
                                             std::tuple{W / 2 + 40, "取消", DungeonButton::TeamCancel}}) {
        scene.elements.push_back(BoxElement({x, H / 2 + 14, 48, 24}, 0x806040, 0, A, Index(button)));
        scene.elements.push_back(TextElement(x + 8, H / 2 + 20, caption, 0xF8F8F8, Normal, A, Index(button)));
    }
}

}  // namespace

// A linear search by name; -1 for a name not in Dungeons.
int DungeonIndex(const std::string& name) {
    for (int k = 0; k < DungeonCount; ++k)
        if (name == Dungeons[k].name) return k;
    return -1;
}

std::vector<PanelEntry> StandardDungeonList() {
    std::vector<PanelEntry> list;
    // One entry per dungeon, in the order of Dungeons, none done yet, with its daily limit.
    for (const DungeonInfo& info : Dungeons) list.push_back({info.name, "", 0, info.dailyLimit});
    return list;
}

// A pointer into s.dungeons, good only while that vector is not resized.
PanelEntry* DungeonEntry(GameState& s, const std::string& name) {
    for (PanelEntry& e : s.dungeons)
        if (e.name == name) return &e;
    return nullptr;
}

// Indices into s.dungeons of the entries with visits left; locked ones stay in the list and are
// drawn dim.
std::vector<int> ListedDungeons(const GameState& s) {
    std::vector<int> listed;
    for (size_t i = 0; i < s.dungeons.size(); ++i)
        if (s.dungeons[i].done < s.dungeons[i].limit) listed.push_back(int(i));
    return listed;
}

// entry is an index into s.dungeons, as the list's "前往" carries. Nothing happens out of range, for
// an unknown name or while inside.
void DungeonGo(GameState& s, int entry, int64_t now) {
    DungeonWorld& d = s.dungeon;
    if (entry < 0 || entry >= int(s.dungeons.size())) return;
    const PanelEntry& e = s.dungeons[size_t(entry)];
    const int k = DungeonIndex(e.name);
    if (k < 0 || d.interior.inside) return;
    const DungeonInfo& info = Dungeons[k];
    if (Locked(s, info)) {
        Record(s, now, "level too low for " + e.name);
        return;
    }
    if (e.done >= e.limit) {
        Record(s, now, "no more today: " + e.name);
        return;
    }
    if (d.walkingTo == info.entrance) return;  // the second click of a double-click changes nothing
    WalkToEntrance(s, info.entrance, now);
}

void DungeonAction(GameState& s, int index, int64_t now) {
    DungeonWorld& d = s.dungeon;
    // Taken before the click, so NoteVisitEnd can catch a visit that this click ended, such as a
    // leave or a weak revival.
    const bool wasInside = d.interior.inside;
    // AddDungeon draws the instance's buttons with base 0, so indices up to InteriorButton::Count
    // belong to it.
    if (index >= 0 && index < int(InteriorButton::Count)) {
        InteriorAction(s, d.interior, InteriorButton(index), now);
    } else if (index >= EntranceNameBase && index < EntranceNameBase + DungeonCount) {
        const int k = index - EntranceNameBase;
        // Only the names of the entrance that is open count, and not while inside.
        if (d.entranceOpen == Dungeons[k].entrance && !d.interior.inside) {
            // A group dungeon asks about the team first; its confirmation enters without the entry
            // tip.
            if (Dungeons[k].group) {
                d.teamPromptFor = k;
                Record(s, now, std::string("team prompt for ") + Dungeons[k].name);
            } else {
                Enter(s, k, true, now);
            }
        }
    } else {
        switch (DungeonButton(index)) {
            case DungeonButton::ListUp: ScrollList(s, -1, now); break;
            case DungeonButton::ListDown: ScrollList(s, +1, now); break;
            case DungeonButton::TeamConfirm:
                if (d.teamPromptFor >= 0) Enter(s, d.teamPromptFor, false, now);
                break;
            case DungeonButton::TeamCancel: d.teamPromptFor = -1; break;
            case DungeonButton::Challenge:
                if (d.entranceOpen == RuinsEntrance && !d.interior.inside) Enter(s, DungeonIndex("星宫遗迹"), false, now);
                break;
            default:
                // The rest belong to the kind of the dungeon last entered; none before any.
                if (d.current >= 0) KindAction(s, d, Dungeons[d.current], DungeonButton(index), now);
                break;
        }
    }
    NoteVisitEnd(s, wasInside);
}

void AdvanceDungeon(GameState& s, int64_t now) {
    DungeonWorld& d = s.dungeon;
    AdvanceEntranceWalk(s, now);
    if (!d.interior.inside || d.current < 0) return;
    const DungeonInfo& info = Dungeons[d.current];
    // The instance and the kind's pieces in step: the instance up to each of the kind's processes.
    while (d.interior.inside) {
        const int64_t next = NextKindEvent(d, info);
        // Advance to the kind's next due time when it comes before now, never behind the clock.
        // E.g. clock 10000, now 20000, chest due at 15000: first to 15000, the chest shows, then
        // on to 20000.
        const int64_t until = next >= 0 && next < now ? std::max(next, d.interior.clock) : now;
        AdvanceInterior(s, d.interior, until);
        // The kind's pieces at the instance's own time, which can be earlier than until when the
        // last monster fell.
        AdvanceKindPieces(s, d, info, d.interior.clock);
        // The loop also ends when the visit closes inside it.
        if (d.interior.clock >= now) break;
    }
    // Reached only from inside, so true is the state before the advance.
    NoteVisitEnd(s, true);
}

void AddDungeonList(Scene& scene, const GameState& s, Point anchor) {
    const std::vector<int> listed = ListedDungeons(s);
    // Clamped, in case the list has shrunk since the scroll was set.
    const int scroll = std::clamp(s.dungeon.listScroll, 0, MaxScroll(s));
    for (int row = 0; row < DungeonListRows && scroll + row < int(listed.size()); ++row) {
        const int i = listed[size_t(scroll + row)];
        const PanelEntry& entry = s.dungeons[size_t(i)];
        const int k = DungeonIndex(entry.name);
        // A name not in Dungeons is never dimmed.
        const bool dim = k >= 0 && Locked(s, Dungeons[k]);
        // The first row sits one row height below the anchor.
        const int ey = anchor.y + DungeonRowHeight * (row + 1);
        scene.elements.push_back(BoxElement({anchor.x - 4, ey - 5, 444, 24}, row % 2 ? 0x262234 : 0x1E1A2C, 0x34304A));
        Element name = TextElement(anchor.x + 6, ey, entry.name, dim ? DimName : BrightName);
        // The count and the link are placed from the name's centre.
        const Point e = TextCentre(name);
        scene.elements.push_back(name);
        scene.elements.push_back(TextElement(e.x + 130, ey, std::to_string(entry.done) + "/" + std::to_string(entry.limit), 0x80F080));
        // The travel link at e + (254, 0).
        scene.elements.push_back(BoxElement({e.x + 229, e.y - 10, 50, 20}, dim ? 0x505050 : 0xE08020, dim ? 0 : 0xC06010,
                                            int(Action::PanelGo), i));
        scene.elements.push_back(TextElement(e.x + 242, e.y - 6, "前往", dim ? 0x303030 : 0x201008, Normal, int(Action::PanelGo), i));
    }
    // The scroll bar with its arrows at anchor + (456, 60) and + (456, 360).
    const int track = 310, rowsBelow = MaxScroll(s);
    scene.elements.push_back(BoxElement({anchor.x + 448, anchor.y + 52, 16, track}, 0x141220));
    // The thumb starts 70 px below the anchor and moves over track - 60 = 250 px: scroll 1 of 2
    // puts it 125 px further down; with nothing below it stays at the start.
    const int thumbY = anchor.y + 70 + (rowsBelow ? (track - 60) * scroll / rowsBelow : 0);
    scene.elements.push_back(BoxElement({anchor.x + 450, thumbY, 12, 24}, 0x605878));
    scene.elements.push_back(BoxElement({anchor.x + 448, anchor.y + 52, 16, 16}, 0x8078A0, 0x605878, A, Index(DungeonButton::ListUp)));
    scene.elements.push_back(BoxElement({anchor.x + 448, anchor.y + 346, 16, 16}, 0x8078A0, 0x605878, A, Index(DungeonButton::ListDown)));
}

void AddDungeon(Scene& scene, const GameState& s) {
    const DungeonWorld& d = s.dungeon;
    if (d.interior.inside) {
        // The instance, then the kind's pieces over it, then the prompts on top.
        AddInterior(scene, s, d.interior, A, 0);
        if (d.current >= 0) AddKindPieces(scene, s, d, Dungeons[d.current]);
        AddInteriorPrompts(scene, s, d.interior, A, 0);
    }
    if (d.entranceOpen == RuinsEntrance) AddRuinsWindow(scene, s);
    else if (d.entranceOpen >= 0) AddEntranceDialog(scene, s, d.entranceOpen);
    if (d.teamPromptFor >= 0) AddTeamPrompt(scene, s);
}

void SetDungeonDone(GameState& s, const std::string& name, int done) {
    // Fills the standard list when it is empty; an unknown name changes nothing.
    if (s.dungeons.empty()) s.dungeons = StandardDungeonList();
    if (PanelEntry* entry = DungeonEntry(s, name)) entry->done = done;
}

void InsideDungeon(GameState& s, const std::string& name, int64_t now) {
    if (s.dungeons.empty()) s.dungeons = StandardDungeonList();
    const int k = DungeonIndex(name);
    // Enters without a walk or the entry tip; Enter still checks the day's visits and the level.
    if (k >= 0) Enter(s, k, false, now);
}

void AtDungeonEntrance(GameState& s, const std::string& name) {
    const int k = DungeonIndex(name);
    if (k < 0) return;
    DungeonWorld& d = s.dungeon;
    // Any walk is dropped and the character stands at the entrance with its dialog open.
    d.walkingTo = -1;
    d.entranceOpen = Dungeons[k].entrance;
    s.position = DungeonEntrances[Dungeons[k].entrance].place;
    s.travelling = false;
}

}  // namespace sim
