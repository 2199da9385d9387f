/*
 * Tests the fault settings of the simulated game: lost clicks, a late panel, a lagging redraw, a
 * dead character, a closed window and a shrunk one. Each test sets a fault through Change, acts
 * through the fixture as a bot would, and checks the state, the event log or the rendered frame.
 * Together they show that each fault really happens and which input still works afterwards.
 */
#include <gtest/gtest.h>

#include "game_fixture.h"

using sim::GameState;

TEST(Faults, LostClickIsReallyLostAndTheNextOneWorks) {
    GameOnDesktop g;
    g.Change([](GameState& s) { s.faults.lostClicks = 1; });
    // The activity icon is 228 px in from the right edge: 1000 - 228 = 772, which is the position
    // named in the event.
    g.Click({1000 - 228, 27});
    platform::SleepMs(2000);
    EXPECT_FALSE(g.State().panelOpen);
    EXPECT_TRUE(g.Happened("lost click 772,27"));
    // The icon's handler never ran, so the click was dropped before the game saw it.
    EXPECT_FALSE(g.Happened("activity icon"));
    g.Click({1000 - 228, 27});
    platform::SleepMs(sim::PanelOpenMs);
    EXPECT_TRUE(g.State().panelOpen);
}

TEST(Faults, LostDoubleClickLosesOnlyItsFirstHalf) {
    GameOnDesktop g;
    g.Change([](GameState& s) { s.faults.lostClicks = 1; });
    const Point anchor = g.OpenPanel();
    // The lost click leaves the panel closed, so OpenPanel finds no "活跃度" and returns (-1, -1).
    EXPECT_EQ(anchor.x, -1);  // the icon click was the lost one
    // Each setting of lostClicks to 1 swallows exactly the next click, so the second OpenPanel
    // fails and the third opens the panel.
    g.Change([](GameState& s) { s.faults.lostClicks = 1; });
    g.OpenPanel();
    EXPECT_FALSE(g.State().panelOpen);
    g.OpenPanel();
    const Point e = g.CentreOf("每日循环");
    g.Change([](GameState& s) { s.faults.lostClicks = 1; });
    // The first down/up pair is dropped, but the LeftDoubleClick press that follows still accepts
    // the entry.
    g.DoubleClick({e.x + 254, e.y});
    EXPECT_EQ(g.State().tracker.size(), 1u);  // the second press got through
}

TEST(Faults, LatePanelIsNotThereWhenUsuallyExpected) {
    GameOnDesktop g;
    g.Change([](GameState& s) { s.faults.panelLateMs = 1500; });
    // OpenPanel waits only 600 ms, which is less than the 1500 ms delay. After 1500 ms more, 2100
    // ms in all, the panel is open.
    EXPECT_EQ(g.OpenPanel().x, -1);
    platform::SleepMs(1500);
    EXPECT_TRUE(g.State().panelOpen);
}

TEST(Faults, LaggingRedrawShowsTheOldPictureForAWhile) {
    GameOnDesktop g;
    g.Change([](GameState& s) { s.faults.redrawLagMs = 1000; });
    const PixelImage before = g.Frame();
    g.OpenPanel();  // 600 ms later the panel is open, but the picture still lags
    ASSERT_TRUE(g.State().panelOpen);
    EXPECT_EQ(g.Frame().pixels, before.pixels);
    platform::SleepMs(500);
    // About 1100 ms have now passed since the click, which is more than the 1000 ms lag, so the
    // new picture shows.
    EXPECT_NE(g.Frame().pixels, before.pixels);
}

TEST(Faults, DeadCharacterStopsAndIgnoresClicksUntilRevived) {
    GameOnDesktop g;
    g.Change([](GameState& s) { sim::DailyLoopAccepted(s, 3, 20, 0); });
    // Clicking the tracked quest's target text starts the character travelling.
    g.Click(g.CentreOf(g.State().tracker[0].target));
    ASSERT_TRUE(g.State().travelling);
    g.Change([](GameState& s) { sim::KillCharacter(s); });
    const Point where = g.State().position;
    // Twenty seconds without any movement show that a dead character stops travelling.
    platform::SleepMs(20000);
    EXPECT_EQ(g.State().position, where);
    // The activity icon click is ignored while the character is dead.
    g.Click({1000 - 228, 27});
    platform::SleepMs(1000);
    EXPECT_FALSE(g.State().panelOpen);
    g.Click(g.CentreOf("原地复活"));
    EXPECT_FALSE(g.State().dead);
    EXPECT_EQ(g.CentreOf("原地复活").x, -1);
}

TEST(Faults, WindowThatVanishesTakesNoMoreInputOrPictures) {
    GameOnDesktop g;
    const platform::WindowHandle window = g.window();
    sim::CloseGameWindow(g.browser);
    // After the window closes, its handle stays invalid, posting to it fails and rendering it
    // fails.
    EXPECT_FALSE(platform::IsWindowAlive(window));
    EXPECT_FALSE(platform::PostWindowMessage(window, msg::LeftDown, 0, msg::MouseParam(772, 27)));
    PixelImage frame;
    EXPECT_FALSE(g.desktop.RenderClient(window, frame));
}

TEST(Faults, ShrunkWindowLaysTheInterfaceOutAgain) {
    GameOnDesktop g;
    sim::ResizeGameWindow(g.browser, 899, 600);
    Rect client;
    ASSERT_TRUE(platform::GetClientArea(g.window(), client));
    EXPECT_EQ(client.w, 899);
    const PixelImage frame = g.Frame();
    EXPECT_EQ(frame.width, 899);
    // At width 899 the icon is at 899 - 228 = 671.
    g.Click({899 - 228, 27});  // the activity icon keeps its place from the right edge
    platform::SleepMs(sim::PanelOpenMs);
    EXPECT_TRUE(g.State().panelOpen);
}
