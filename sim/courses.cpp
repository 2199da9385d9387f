/*
 * Passes each course operation (advancing motion, drawing, clicks and key presses) to the chain or
 * pirate course according to the course kind, and sets up or clears the course state. Entering a
 * course resets the Course and sets movedAt to the entry time, so the first advance moves nothing.
 * It also stops any travel and runs one advance, so the position read-out is correct straight
 * away.
 */
#include "sim/courses.h"

#include <algorithm>
#include <cmath>

#include "sim/course_parts.h"
#include "sim/game_state.h"
#include "sim/scene.h"

namespace sim {

// X is floored from the course position; Y comes from the caller's course-specific height mapping.
void ShowCoursePosition(GameState& s, int y) { s.position = {int(std::floor(s.course.x)), y}; }

void AdvanceCourse(GameState& s, int64_t now) {
    if (s.dead) {  // a dead character stays where it fell, keys or not
        // Moving movedAt forward means the time spent dead is never later turned into movement by
        // the course's advance.
        s.course.movedAt = std::max(s.course.movedAt, now);
        if (s.course.kind != CourseKind::None) ShowCoursePosition(s, s.position.y);
        return;
    }
    switch (s.course.kind) {
        case CourseKind::None: return;
        case CourseKind::Chain: AdvanceChainCourse(s, now); return;
        case CourseKind::Pirate: AdvancePirateCourse(s, now); return;
    }
}

void AddCourse(Scene& scene, const GameState& s) {
    switch (s.course.kind) {
        case CourseKind::None: return;
        case CourseKind::Chain: AddChainCourse(scene, s); return;
        case CourseKind::Pirate: AddPirateCourse(scene, s); return;
    }
}

void CourseAction(GameState& s, int target, int64_t now) {
    // Only the chain course has a clickable floor; a click on any other course or target does
    // nothing.
    if (s.course.kind == CourseKind::Chain && target == int(CourseTarget::Floor)) ChainCourseFloorClick(s, s.pressedPoint.x, now);
}

bool CourseKeyPress(GameState& s, uint32_t code, int64_t now) {
    switch (s.course.kind) {
        case CourseKind::None: return false;
        case CourseKind::Chain: return ChainCourseKey(s, code, now);
        case CourseKind::Pirate: return PirateCourseKey(s, code, now);
    }
    // Reached only for a kind value outside the enum.
    return false;
}

void EnterChainCourse(GameState& s, int64_t now, int topEnd) {
    s.course = Course{};
    s.course.kind = CourseKind::Chain;
    s.course.x = ChainEntranceX;
    s.course.end = topEnd;
    s.course.movedAt = now;
    s.travelling = false;
    AdvanceChainCourse(s, now);
}

void EnterPirateCourse(GameState& s, int64_t now) {
    s.course = Course{};
    s.course.kind = CourseKind::Pirate;
    s.course.x = PirateStartX;
    // The deck runs on 70 units past the goal.
    s.course.end = PirateGoalX + 70;
    s.course.movedAt = now;
    s.travelling = false;
    AdvancePirateCourse(s, now);
}

void LeaveCourse(GameState& s) { s.course = Course{}; }

}  // namespace sim
