// The chain course of "冰寒绝境" (see courses.h).
#include <algorithm>
#include <iterator>
#include <string>

#include "sim/course_parts.h"
#include "sim/game.h"
#include "sim/keyboard.h"
#include "sim/scene.h"

namespace sim {
namespace {

constexpr uint32_t Up = 0x26, Down = 0x28, Left = 0x25, Right = 0x27, Space = 0x20;

struct Section {
    enum class Kind { Floor, Chain, Ledge };
    Kind kind;
    int x;          // a chain: where it hangs; the floor, a ledge: its left end
    int xEnd;       // the floor, a ledge: its right end, a wall (0: the course's end)
    int grabFrom;   // a chain: the stretch of the floor or ledge before it from which Up grabs it
    int grabTo;
    int jumpLow;    // a chain: a jump from this high up to below jumpHigh reaches the next section
    int jumpHigh;
    int ice;        // a chain: climbing this high slips off
    int stepReach;  // a ledge: a jump this close to its end climbs the step onto the next ledge
    int level;      // height of the chain's foot or of the ledge above the floor (for the picture)
};
using K = Section::Kind;

// Made for the climb the players use: five seconds up the first chain, jumps from chains a
// second or less up, a tap walk along the first ledge, a run and taps along the long one, and
// up-then-down to the right height on the last two chains.
constexpr Section Sections[] = {
    {K::Floor, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {K::Chain, 220, 0, 201, 239, 380, 560, 560, 0, 0},
    {K::Chain, 420, 0, 0, 0, 40, 150, 150, 0, 300},
    {K::Ledge, 500, 800, 0, 0, 0, 0, 0, 0, 360},
    {K::Chain, 800, 0, 770, 800, 5, 150, 150, 0, 360},
    {K::Ledge, 860, 1460, 0, 0, 0, 0, 0, 80, 420},
    {K::Ledge, 1480, 1560, 0, 0, 0, 0, 0, 0, 460},
    {K::Chain, 1560, 0, 1540, 1560, 25, 75, 150, 0, 460},
    {K::Chain, 1620, 0, 0, 0, 25, 75, 150, 0, 500},
    {K::Ledge, 1660, 0, 0, 0, 0, 0, 0, 0, 540},
};
constexpr int LastSection = int(std::size(Sections)) - 1;
constexpr double HopDistance = 60;
constexpr int FloorY = 540;  // the Y read-out on the floor; it falls as the character rises

const Section& Here(const Course& c) { return Sections[std::clamp(c.section, 0, LastSection)]; }
bool OnChain(const Course& c) { return Here(c).kind == K::Chain; }
int RightEnd(const Course& c, const Section& s) { return s.xEnd ? s.xEnd : c.end; }

void Clamp(Course& c) {
    const Section& s = Here(c);
    c.x = std::clamp(c.x, double(s.x), double(std::max(s.x, RightEnd(c, s))));
}

void Show(GameState& s) {
    const Course& c = s.course;
    ShowCoursePosition(s, FloorY - Here(c).level / 2 - int(c.height / 2));
}

void Fall(GameState& s, int64_t now, const std::string& why) {
    Course& c = s.course;
    c.section = 0;
    c.x = ChainEntranceX;
    c.height = 0;
    c.walkTo = -1;
    ++c.falls;
    Record(s, now, "fell: " + why);
}

void Land(GameState& s, int section, int64_t now) {
    Course& c = s.course;
    c.section = section;
    c.x = Sections[section].x;
    c.height = 0;
    Record(s, now, "chain course section " + std::to_string(section));
    if (section == LastSection && !c.finished) {
        c.finished = true;
        Record(s, now, "chain course top");
    }
}

// Up on the floor or a ledge grabs the chain that hangs ahead within reach.
void TryGrab(GameState& s, int64_t now) {
    Course& c = s.course;
    if (OnChain(c) || c.section >= LastSection) return;
    const Section& next = Sections[c.section + 1];
    if (next.kind != K::Chain || c.x < next.grabFrom || c.x > next.grabTo) return;
    c.walkTo = -1;
    Land(s, c.section + 1, now);
}

void Jump(GameState& s, int64_t now) {
    Course& c = s.course;
    const bool right = IsKeyDown(s.keyboard, Right);
    if (OnChain(c)) {
        const Section& chain = Here(c);
        if (!right) Fall(s, now, "let go of the chain");
        else if (c.height < chain.jumpLow) Fall(s, now, "jumped from too low");
        else if (c.height >= chain.jumpHigh) Fall(s, now, "jumped into the rock");
        else Land(s, c.section + 1, now);
        return;
    }
    if (!right) return;
    c.walkTo = -1;
    const Section& here = Here(c);
    if (c.section < LastSection && Sections[c.section + 1].kind == K::Ledge && here.stepReach > 0 &&
        c.x >= RightEnd(c, here) - here.stepReach) {
        Land(s, c.section + 1, now);
        return;
    }
    c.x += HopDistance;
    Clamp(c);
}

}  // namespace

void AdvanceChainCourse(GameState& s, int64_t now) {
    Course& c = s.course;
    const double seconds = c.movedAt >= 0 && now > c.movedAt ? double(now - c.movedAt) / 1000.0 : 0.0;
    c.movedAt = std::max(c.movedAt, now);
    const Keyboard& keys = s.keyboard;
    if (OnChain(c)) {
        if (IsKeyDown(keys, Up)) {
            c.height += ClimbSpeed * seconds;
            if (c.height >= Here(c).ice) Fall(s, now, "slipped on the ice");
        } else if (IsKeyDown(keys, Down)) {
            c.height = std::max(0.0, c.height - ClimbSpeed * seconds);
        }
    } else {
        if (c.walkTo >= 0) {
            const double step = WalkSpeed * seconds;
            c.x = std::abs(c.walkTo - c.x) <= step ? c.walkTo : c.x + (c.walkTo > c.x ? step : -step);
            if (c.x == c.walkTo) c.walkTo = -1;
        } else {
            if (IsKeyDown(keys, Right)) c.x += RunSpeed * seconds;
            if (IsKeyDown(keys, Left)) c.x -= RunSpeed * seconds;
        }
        Clamp(c);
        if (IsKeyDown(keys, Up)) TryGrab(s, now);
    }
    Show(s);
}

bool ChainCourseKey(GameState& s, uint32_t code, int64_t now) {
    Course& c = s.course;
    switch (code) {
        case Right:
        case Left:
            if (!OnChain(c)) {
                c.walkTo = -1;
                c.x += code == Right ? StepOnPress : -StepOnPress;
                Clamp(c);
            }
            break;
        case Up: TryGrab(s, now); break;
        case Down: break;
        case Space: Jump(s, now); break;
        default: return false;
    }
    Show(s);
    return true;
}

// A click on the cave: the character gets down to the floor and walks to the spot.
void ChainCourseFloorClick(GameState& s, int x, int64_t now) {
    Course& c = s.course;
    c.section = 0;
    c.height = 0;
    c.walkTo = std::clamp(x, 0, c.end);
    Record(s, now, "walk to " + std::to_string(x));
    Show(s);
}

void AddChainCourse(Scene& scene, const GameState& s) {
    const int W = s.width, H = s.height;
    const Course& c = s.course;
    const int floor = int(Action::Course), target = int(CourseTarget::Floor);
    // The whole cave below the status bar is floor to a click; (80, 30) stays on the status box.
    scene.elements.push_back(BoxElement({0, 60, W, H - 60}, 0x7AA8C8, 0x96C0DC, floor, target));
    scene.elements.push_back(BoxElement({0, H - 70, W, 70}, 0xD8E8F0, 0xC0D4E0, floor, target));
    const auto screenY = [&](int level) { return H - 70 - level * (H - 160) / 600; };
    for (const Section& section : Sections) {
        if (section.kind == K::Chain) {
            const int foot = screenY(section.level), top = screenY(section.level + section.ice);
            scene.elements.push_back(BoxElement({section.x - 2, top, 4, foot - top}, 0x707880, 0x505860, floor, target));
        } else if (section.kind == K::Ledge) {
            const int right = section.xEnd ? section.xEnd : c.end;
            scene.elements.push_back(BoxElement({section.x, screenY(section.level), std::max(1, right - section.x), 8}, 0xE8F4F8,
                                                0xB0C8D8, floor, target));
        }
    }
    const int y = screenY(Here(c).level + int(c.height));
    scene.elements.push_back(BoxElement({int(c.x) - 6, y - 24, 12, 24}, 0x2850A0, 0x183870, floor, target));
}

}  // namespace sim
