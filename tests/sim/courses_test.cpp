// The keyboard as posted messages reach the game, and the two keyboard courses, played with
// keys held the way Windows sends them: a key-down, repeats after 500 ms every 33 ms, a key-up.
#include <gtest/gtest.h>

#include <string>

#include "game_fixture.h"
#include "sim/courses.h"

namespace {

constexpr uint32_t Up = 0x26, Down = 0x28, Right = 0x27, Space = 0x20, Enter = 0x0D;

struct CourseGame : GameOnDesktop {
    void KeyDown(uint32_t code) { platform::PostWindowMessage(window(), msg::KeyDown, code, 1); }
    void KeyUp(uint32_t code) { platform::PostWindowMessage(window(), msg::KeyUp, code, intptr_t(0xC0000001u)); }
    // The key held for ms with Windows' auto-repeat, then let up.
    void Hold(uint32_t code, int ms) {
        KeyDown(code);
        int held = std::min(ms, 500);
        platform::SleepMs(held);
        for (; held + 33 <= ms; held += 33) {
            KeyDown(code);
            platform::SleepMs(33);
        }
        platform::SleepMs(ms - held);
        KeyUp(code);
    }
    void JumpRight() {
        KeyDown(Right);
        KeyDown(Space);
        platform::SleepMs(200);
        KeyUp(Space);
        KeyUp(Right);
    }
    int Events(const std::string& prefix) {
        int n = 0;
        for (const sim::GameEvent& e : sim::GameEvents(*game)) n += e.what.rfind(prefix, 0) == 0;
        return n;
    }
    void OnChainCourseAt(int x) {
        Change([&](sim::GameState& s) {
            sim::EnterChainCourse(s, platform::MonotonicMs());
            s.course.x = x;
        });
    }
};

}  // namespace

TEST(Keyboard, RepeatsOfAHeldKeyAreNoNewPresses) {
    CourseGame g;
    g.Hold(Enter, 1500);  // one press however long it is held
    EXPECT_TRUE(g.State().chatOpen);
    EXPECT_GT(g.State().keyboard.repeats, 25);
    EXPECT_EQ(g.Events("key Enter"), 1);
    g.Hold(Enter, 50);
    EXPECT_FALSE(g.State().chatOpen);
    EXPECT_FALSE(sim::IsKeyDown(g.State().keyboard, Enter));
}

// Up grabs the first chain only from 201 to 239; a click on the cave floor walks there, one on
// the status box at (80, 30) does nothing.
TEST(ChainCourse, TheFirstChainIsReachedFrom201To239ByAFloorClick) {
    for (int x : {200, 201, 239, 240}) {
        CourseGame g;
        g.OnChainCourseAt(x);
        g.Hold(Up, 300);
        EXPECT_EQ(g.State().course.section, x == 201 || x == 239 ? 1 : 0) << x;
    }
    CourseGame g;
    g.OnChainCourseAt(sim::ChainEntranceX);
    g.Click({80, 30});
    platform::SleepMs(1000);
    EXPECT_EQ(g.State().position.x, sim::ChainEntranceX);
    g.Click({220, 300});
    platform::SleepMs(1000);
    EXPECT_EQ(g.State().position.x, 220);
}

// Up climbs while held; the jump reaches the next chain only from the right height: a hold too
// short falls from too low, one too long slips on the ice; either way back to the entrance.
TEST(ChainCourse, HoldsTooShortOrTooLongFallBack) {
    struct Case {
        int upMs;
        int section;  // after the jump
        const char* fall;
    };
    const Case cases[] = {
        {3000, 0, "fell: jumped from too low"},
        {4500, 2, nullptr},
        {6000, 0, "fell: slipped on the ice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.upMs);
        CourseGame g;
        g.OnChainCourseAt(220);
        g.Hold(Up, c.upMs);
        g.JumpRight();
        const sim::GameState s = g.State();
        EXPECT_EQ(s.course.section, c.section);
        if (c.fall) {
            EXPECT_EQ(g.Events(c.fall), 1);
            EXPECT_EQ(s.course.falls, 1);
            EXPECT_LT(s.position.x, 300);  // on the cave floor near the entrance
        } else {
            EXPECT_EQ(s.course.falls, 0);
            EXPECT_EQ(s.position.x, 420);
        }
    }
}

// Crates stop a runner and are cleared only in a jump; past the goal the course is done.
TEST(PirateCourse, CratesNeedJumpsAndTheGoalEndsTheCourse) {
    CourseGame g;
    g.Change([](sim::GameState& s) { sim::EnterPirateCourse(s, platform::MonotonicMs()); });
    g.Hold(Right, 2000);
    EXPECT_EQ(g.State().position.x, 199);  // in front of the first crate
    g.KeyDown(Right);
    g.KeyDown(Space);
    platform::SleepMs(600);
    g.KeyUp(Space);
    g.KeyUp(Right);
    platform::SleepMs(1000);
    EXPECT_GT(g.State().position.x, 200);
    g.Change([](sim::GameState& s) { s.course.x = 2300; });
    g.Hold(Right, 2000);
    EXPECT_EQ(g.State().position.x, 2319);
    EXPECT_FALSE(g.State().course.finished);
    g.JumpRight();
    g.Hold(Right, 1000);
    EXPECT_TRUE(g.State().course.finished);
    EXPECT_EQ(g.Events("pirate course cleared"), 1);
}
