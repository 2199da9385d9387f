// The pirate trials on the simulated deck of "海贼世界", the character placed at its start.
#include <gtest/gtest.h>

#include "special_fixture.h"

using special_fixture::SpecialRunGame;

// Jumps over the first crates to 550, runs to 2200, and the three last jumps take it over the
// crates behind that to the goal; the caption shows the run meanwhile.
TEST(PirateTrials, ReachTheGoalFromTheStart) {
    SpecialRunGame g;
    g.OnPirateCourse();
    ASSERT_TRUE(g.Run(RunPirateTrials, 600'000));
    const sim::GameState s = g.State();
    EXPECT_GE(s.position.x, 2200);
    EXPECT_TRUE(s.course.finished);
    EXPECT_EQ(g.Events("pirate course cleared"), 1);
    EXPECT_TRUE(g.log.all().empty());
    EXPECT_EQ(g.Captions(), (std::vector<std::string>{"按钮4=重复点会出错", "按钮4=海贼闯关"}));
    EXPECT_TRUE(g.NoKeyDown());
}

// Each loop ends at its bound when the read-out does not get past its mark, with its line: a
// character that cannot move (dead) before 550 and after it, and a read-out that cannot be read
// (0), which keeps the jumps going rather than ending them early.
TEST(PirateTrials, LoopsEndAtTheirBoundsWithALine) {
    struct Case {
        const char* what;
        int x;
        bool dead;
        bool unreadable;
        const char* key;
        int presses;
        const char* line;
    };
    const Case cases[] = {
        {"stuck before 550", 100, true, false, "key Space", 100, "海贼闯关：跳跃100次仍未到550，停止"},
        {"stuck after 550", 600, true, false, "key Right", 300, "海贼闯关：前进300次仍未到2200，停止"},
        {"read-out unreadable", 100, false, true, "key Space", 100, "海贼闯关：跳跃100次仍未到550，停止"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SpecialRunGame g;
        g.OnPirateCourse();
        g.Change([&](sim::GameState& s) {
            s.course.x = c.x;
            if (c.dead) sim::KillCharacter(s);
        });
        if (c.unreadable) GameRect.set({0, 0, 1200, 600});  // the read-out area lies right of the figures
        ASSERT_TRUE(g.Run(RunPirateTrials, 1'800'000));
        EXPECT_EQ(g.Events(c.key), c.presses);
        EXPECT_EQ(g.log.all(), std::vector<std::string>{c.line});
        EXPECT_EQ(g.Captions().back(), "按钮4=海贼闯关");
        if (c.unreadable) {
            EXPECT_TRUE(g.State().course.finished);  // it did get there, unseen
        }
    }
}
