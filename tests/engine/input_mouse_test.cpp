/*
 * Checks the mouse side of the shared GameInput object and the click helpers built on it, posting
 * into a simulated 1000×600 game window that every test installs as GameWindow. ExpectMessages
 * compares the recorded messages with an expected list of message, wParam and time since the call
 * began, and requires every message to carry the clicked point. The tests cover the ClickAt delay
 * rule, double-click and single-button patterns, modifier flags and keyboard-state snapshots
 * inside one thread join, the release after a stopped click, wheel notches at the real cursor,
 * moving the real cursor, and the standard rectangles derived from GameRect.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/click_helpers.h"
#include "engine/game_globals.h"
#include "engine/input.h"
#include "engine/run_control.h"
#include "platform/messages.h"
#include "support/sim_fixture.h"

using testing_support::OneWindowDesktop;
using Change = sim::SimDesktop::InputStateChange;

namespace {

// The game window of every test here, with GameInput back at its start-up delays.
struct MouseInputTest : testing::Test {
    OneWindowDesktop d{1000, 600};
    // GameInput and GameWindow are globals shared by all tests, so each test starts from the
    // start-up delays of 16 and points GameWindow at its own window.
    void SetUp() override {
        GameWindow = d.window;
        GameInput.SetMouseDelay(16);
        GameInput.SetKeyDelay(16);
    }
    // The key delay isn't set back here; the next SetUp resets it.
    void TearDown() override {
        GameWindow = 0;
        GameInput.SetMouseDelay(16);
    }
    std::vector<sim::PostedMessage> Posted() const { return d.desktop.Messages(d.window); }
};

// One expected message; lParam isn't listed because every message of a call must carry the same
// point.
struct Expected {
    uint32_t message;
    uintptr_t wParam;
    int64_t atMs;  // after the call started
};

// Times are compared relative to the call's start, so a mismatch names the message index through
// SCOPED_TRACE.
void ExpectMessages(const std::vector<sim::PostedMessage>& got, int64_t start, Point at,
                    const std::vector<Expected>& expected) {
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got[i].message, expected[i].message);
        EXPECT_EQ(got[i].wParam, expected[i].wParam);
        EXPECT_EQ(got[i].lParam, msg::MouseParam(at.x, at.y));
        EXPECT_EQ(got[i].timeMs - start, expected[i].atMs);
    }
}

}  // namespace

// ClickAt's delay rule: 0 or less falls back to the current delay (with a negative value stored as
// 16), 1 to 100 is used and stays in force, and more than 100 is used for this click only, after
// which the delay reads 16 again; dx and dy shift the point, e.g. (200 + 5, 300 - 3).
TEST_F(MouseInputTest, ClickAtPostsDownAndUpAndKeepsOnlyShortDelays) {
    struct Case {
        int delayBefore;
        int mouseDelay, dx, dy;
        int waited;      // after down and after up
        int delayAfter;  // the mouse delay in force afterwards
    };
    const Case cases[] = {
        {16, 0, 5, -3, 16, 16},   // 0: the current delay, unchanged
        {40, 0, 0, 0, 40, 40},    // ... whatever it is
        {16, 300, 0, 0, 300, 16}, // a slow click, then back to 16
        {16, 101, 0, 0, 101, 16},
        {16, 100, 0, 0, 100, 100}, // 1..100 stays in force
        {16, 1, 0, 0, 1, 1},
        {40, -5, 0, 0, 16, 16},    // stored as 16
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "ClickAt(p, " << c.mouseDelay << ", " << c.dx << ", " << c.dy
                                        << ") with delay " << c.delayBefore);
        d.desktop.ClearMessages(d.window);
        GameInput.SetMouseDelay(c.delayBefore);
        const int64_t start = platform::MonotonicMs();
        ClickAt({200, 300}, c.mouseDelay, c.dx, c.dy);
        // The helper waits after the down and again after the up, so a 300 ms click takes 600 ms.
        EXPECT_EQ(platform::MonotonicMs() - start, 2 * c.waited);
        ExpectMessages(Posted(), start, {200 + c.dx, 300 + c.dy},
                       {{msg::LeftDown, msg::ButtonLeft, 0}, {msg::LeftUp, 0, c.waited}});
        EXPECT_EQ(GameInput.MouseDelay(), c.delayAfter);
    }
}

// With a mouse delay of 50 the pattern is down at 0, up at 1, the double-click message at 1 + 50 =
// 51 and the second up at 52, and the call returns 2 ms after that, at 54.
TEST_F(MouseInputTest, DoubleClickPatternOfEachButton) {
    struct Case {
        // A member pointer lets one table drive all three buttons through the same call.
        void (BackgroundInput::*method)(platform::WindowHandle, Point, int);
        uint32_t down, up, doubleClick;
        uintptr_t held;
    };
    const Case cases[] = {
        {&BackgroundInput::LeftDoubleClick, msg::LeftDown, msg::LeftUp, msg::LeftDoubleClick, msg::ButtonLeft},
        {&BackgroundInput::RightDoubleClick, msg::RightDown, msg::RightUp, msg::RightDoubleClick, msg::ButtonRight},
        {&BackgroundInput::MiddleDoubleClick, msg::MiddleDown, msg::MiddleUp, msg::MiddleDoubleClick,
         msg::ButtonMiddle},
    };
    GameInput.SetMouseDelay(50);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.down);
        d.desktop.ClearMessages(d.window);
        const int64_t start = platform::MonotonicMs();
        (GameInput.*c.method)(d.window, {7, 9}, ModifierNone);
        EXPECT_EQ(platform::MonotonicMs() - start, 1 + 50 + 1 + 2);
        ExpectMessages(Posted(), start, {7, 9},
                       {{c.down, c.held, 0}, {c.up, 0, 1}, {c.doubleClick, c.held, 51}, {c.up, 0, 52}});
    }
}

// DoubleClickAt uses its 300 as the gap before the double-click message (301 = 1 + 300) and leaves
// the delay at 16 afterwards, as ClickAt does for values over 100.
TEST_F(MouseInputTest, DoubleClickAtUsesTheDoubleClickPatternWithTheDelayRule) {
    const int64_t start = platform::MonotonicMs();
    DoubleClickAt({10, 20}, 300, 1, 1);
    ExpectMessages(Posted(), start, {11, 21},
                   {{msg::LeftDown, msg::ButtonLeft, 0},
                    {msg::LeftUp, 0, 1},
                    {msg::LeftDoubleClick, msg::ButtonLeft, 301},
                    {msg::LeftUp, 0, 302}});
    EXPECT_EQ(GameInput.MouseDelay(), 16);
}

// Each single call posts one message at the call's start: downs carry their button flag, ups and
// the move carry 0.
TEST_F(MouseInputTest, SingleMessagesOfEachButtonAndTheMove) {
    struct Case {
        void (BackgroundInput::*method)(platform::WindowHandle, Point, int);
        uint32_t message;
        uintptr_t wParam;
    };
    const Case cases[] = {
        {&BackgroundInput::LeftDown, msg::LeftDown, msg::ButtonLeft},
        {&BackgroundInput::LeftUp, msg::LeftUp, 0},
        {&BackgroundInput::RightDown, msg::RightDown, msg::ButtonRight},
        {&BackgroundInput::RightUp, msg::RightUp, 0},
        {&BackgroundInput::MiddleDown, msg::MiddleDown, msg::ButtonMiddle},
        {&BackgroundInput::MiddleUp, msg::MiddleUp, 0},
        {&BackgroundInput::PostMouseMove, msg::MouseMove, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        d.desktop.ClearMessages(d.window);
        const int64_t start = platform::MonotonicMs();
        (GameInput.*c.method)(d.window, {640, 480}, ModifierNone);
        ExpectMessages(Posted(), start, {640, 480}, {{c.message, c.wParam, 0}});
    }
}

// Modifier flags go into wParam of both messages, and the keyboard state is set twice inside a
// single join: entry 0x02 reads 0x81 for the down and 0 for the up, the listed modifier entries
// read 0x81 in both, and the Alt and other listed entries stay 0.
TEST_F(MouseInputTest, ModifiersReachWParamAndTheKeyboardStateInsideOneJoin) {
    d.desktop.ClearInputStateChanges();
    GameInput.RightClick(d.window, {1, 2}, ModifierCtrl | ModifierShift);
    auto posted = Posted();
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(posted[0].wParam, msg::ButtonRight | msg::ButtonCtrl | msg::ButtonShift);
    EXPECT_EQ(posted[1].wParam, msg::ButtonCtrl | msg::ButtonShift);

    auto changes = d.desktop.InputStateChanges();
    ASSERT_EQ(changes.size(), 4u);  // join, state for down, state for up, unjoin
    EXPECT_EQ(changes[0].kind, Change::Join);
    EXPECT_EQ(changes[0].withThread, sim::SimDesktop::DesktopUiThread);
    EXPECT_EQ(changes[3].kind, Change::Unjoin);
    const platform::KeyboardState& down = changes[1].keyboard;
    const platform::KeyboardState& up = changes[2].keyboard;
    EXPECT_EQ(down[0x02], 0x81);
    EXPECT_EQ(up[0x02], 0);
    for (int key : {0x11, 0xA2, 0xA3, 0x10, 0xA0, 0xA1, 0x90}) {
        EXPECT_EQ(down[key], 0x81) << key;
        EXPECT_EQ(up[key], 0x81) << key;
    }
    for (int key : {0x01, 0x04, 0x12, 0xA4}) EXPECT_EQ(down[key], 0) << key;
}

// When the calling thread owns the window no join or unjoin is recorded, only keyboard-state
// changes, and both messages are still posted.
TEST_F(MouseInputTest, NoJoinWhenTheWindowBelongsToTheCallingThread) {
    d.desktop.SetWindowThread(d.window, platform::CurrentThreadId());
    d.desktop.ClearInputStateChanges();
    GameInput.LeftClick(d.window, {1, 2});
    for (const Change& c : d.desktop.InputStateChanges()) EXPECT_EQ(c.kind, Change::Keyboard);
    EXPECT_EQ(Posted().size(), 2u);
}

TEST_F(MouseInputTest, AThreadStoppedInsideAClickStillUndoesItsJoin) {
    d.desktop.ClearInputStateChanges();
    // A 1 s mouse delay with the stop at 500 ms places the stop between the down and the up.
    GameInput.SetMouseDelay(1000);
    RunThread run = StartRunThread([&] { GameInput.LeftClick(d.window, {5, 5}); });
    platform::SleepMs(500);
    StopRunThread(run);
    WaitForRunThread(run);
    ASSERT_EQ(Posted().size(), 2u) << "the release goes out on the thread's way out";
    EXPECT_EQ(Posted()[1].message, msg::LeftUp);
    auto changes = d.desktop.InputStateChanges();
    ASSERT_FALSE(changes.empty());
    EXPECT_EQ(changes.front().kind, Change::Join);
    EXPECT_EQ(changes.back().kind, Change::Unjoin);
}

// Each notch is one message stamped with the real cursor position, not a window point; 0xFF88 is
// -120 in 16 bits, so a positive amount sends a negative delta and -2 sends +120, while 0 sends
// nothing.
TEST_F(MouseInputTest, WheelPostsOneMessagePerNotchAtTheRealCursor) {
    d.desktop.SetCursor({300, 200});
    struct Case {
        int amount;
        size_t messages;
        uintptr_t highWord;
    };
    for (Case c : {Case{3, 3, 0xFF88}, Case{-2, 2, 120}, Case{0, 0, 0}}) {
        SCOPED_TRACE(c.amount);
        d.desktop.ClearMessages(d.window);
        const int64_t start = platform::MonotonicMs();
        GameInput.Wheel(d.window, c.amount, msg::ButtonShift);
        // The call takes 8 ms whatever the amount, including 0.
        EXPECT_EQ(platform::MonotonicMs() - start, 8);
        auto posted = Posted();
        ASSERT_EQ(posted.size(), c.messages);
        for (const auto& m : posted) {
            EXPECT_EQ(m.message, msg::MouseWheel);
            EXPECT_EQ(m.wParam, c.highWord << 16 | msg::ButtonShift);
            EXPECT_EQ(m.lParam, msg::MouseParam(300, 200));
        }
    }
}

// Window 0 moves only the real cursor; a real window gets a posted move and the cursor stays where
// it was.
TEST_F(MouseInputTest, MoveMouseToWindowZeroPlacesTheRealCursorOnly) {
    GameInput.MoveMouse(0, {33, 44});
    EXPECT_EQ(d.desktop.Cursor(), (Point{33, 44}));
    EXPECT_TRUE(Posted().empty());
    GameInput.MoveMouse(d.window, {5, 6});
    EXPECT_EQ(d.desktop.Cursor(), (Point{33, 44}));
    ASSERT_EQ(Posted().size(), 1u);
    EXPECT_EQ(Posted()[0].message, msg::MouseMove);
}

// The expected rectangles are worked out for GameRect {1, 1, 1001, 601}; GameRect is global, so it
// is cleared at the end.
TEST_F(MouseInputTest, StandardRectanglesFollowTheGameWindowSize) {
    GameRect.set({1, 1, 1001, 601});
    EXPECT_EQ(TopHalfRect(), (Rect{2, 2, 999, 300}));
    EXPECT_EQ(BottomHalfRect(), (Rect{2, 300, 999, 300}));
    EXPECT_EQ(RightHalfRect(), (Rect{500, 2, 500, 599}));
    EXPECT_EQ(QuestTrackerRect(), (Rect{771, 250, 220, 200}));
    EXPECT_EQ(MakeRect(1, 2, 3, 4), (Rect{1, 2, 3, 4}));
    EXPECT_EQ(MakePoint(-1, 7), (Point{-1, 7}));
    GameRect.set({});
}
