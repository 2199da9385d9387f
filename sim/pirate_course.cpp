// The pirate course of "海贼世界" (see courses.h).
#include <algorithm>
#include <cmath>

#include "sim/course_parts.h"
#include "sim/game.h"
#include "sim/keyboard.h"
#include "sim/scene.h"

namespace sim {
namespace {

constexpr uint32_t Right = 0x27, Space = 0x20;
constexpr int JumpMs = 700;
// Crates on the deck: a running character stops in front of one.
constexpr int Crates[] = {200, 330, 460, 2260, 2320};
constexpr int DeckY = 200;

bool InTheAir(const Course& c, int64_t at) { return c.airborneUntil >= 0 && at < c.airborneUntil; }

// Moves the character d to the right; on the deck the first crate ahead stops it.
void MoveRight(Course& c, double d, bool airborne) {
    double to = c.x + d;
    if (!airborne)
        for (int crate : Crates)
            if (c.x < crate && to >= crate) {
                to = crate - 1;
                break;
            }
    c.x = std::min(std::max(c.x, to), double(c.end));
}

void Show(GameState& s, int64_t now) {
    Course& c = s.course;
    if (!c.finished && c.x >= PirateGoalX) {
        c.finished = true;
        Record(s, now, "pirate course cleared");
    }
    ShowCoursePosition(s, InTheAir(c, now) ? DeckY - 20 : DeckY);
}

}  // namespace

void AdvancePirateCourse(GameState& s, int64_t now) {
    Course& c = s.course;
    int64_t from = c.movedAt >= 0 ? std::min(c.movedAt, now) : now;
    c.movedAt = std::max(c.movedAt, now);
    if (IsKeyDown(s.keyboard, Right)) {
        if (InTheAir(c, from)) {  // the part in the air clears crates, the rest on the deck does not
            const int64_t landed = std::min(now, c.airborneUntil);
            MoveRight(c, RunSpeed * double(landed - from) / 1000.0, true);
            from = landed;
        }
        MoveRight(c, RunSpeed * double(now - from) / 1000.0, false);
    }
    Show(s, now);
}

bool PirateCourseKey(GameState& s, uint32_t code, int64_t now) {
    Course& c = s.course;
    if (code == Right) MoveRight(c, StepOnPress, InTheAir(c, now));
    else if (code == Space && !InTheAir(c, now)) c.airborneUntil = now + JumpMs;
    else if (code != Space) return false;
    Show(s, now);
    return true;
}

void AddPirateCourse(Scene& scene, const GameState& s) {
    const int W = s.width, H = s.height;
    const Course& c = s.course;
    scene.elements.push_back(BoxElement({0, 60, W, H - 60}, 0x3070B0, 0x4888C8));            // the sea
    scene.elements.push_back(BoxElement({0, H / 2 + 40, W, H / 2 - 40}, 0x805830, 0x684420));  // the deck
    const int shift = std::max(0, int(c.x) - W / 3);  // the view follows the runner
    for (int crate : Crates)
        scene.elements.push_back(BoxElement({crate - shift, H / 2 + 10, 24, 30}, 0xB08040, 0x906020));
    const int y = InTheAir(c, c.movedAt) ? H / 2 - 30 : H / 2 + 16;
    scene.elements.push_back(BoxElement({int(c.x) - shift - 6, y, 12, 24}, 0x2850A0, 0x183870));
}

}  // namespace sim
