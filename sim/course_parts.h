// The pieces of each course behind courses.h.
#pragma once

#include <cstdint>

#include "sim/courses.h"

namespace sim {

// Motion (in map units per second) shared by both courses.
inline constexpr double RunSpeed = 150;    // Right held
inline constexpr double StepOnPress = 10;  // a fresh press of Right
inline constexpr double WalkSpeed = 200;   // to a clicked spot
inline constexpr double ClimbSpeed = 100;  // up or down a chain

void AdvanceChainCourse(GameState& s, int64_t now);
bool ChainCourseKey(GameState& s, uint32_t code, int64_t now);
void ChainCourseFloorClick(GameState& s, int x, int64_t now);
void AddChainCourse(Scene& scene, const GameState& s);

void AdvancePirateCourse(GameState& s, int64_t now);
bool PirateCourseKey(GameState& s, uint32_t code, int64_t now);
void AddPirateCourse(Scene& scene, const GameState& s);

// The read-out follows the course position.
void ShowCoursePosition(GameState& s, int y);

}  // namespace sim
