/*
 * Plays the simulated game through GameOnDesktop. It covers a quiz set up with Change; keyboard
 * input for the chat line, auto-fight and movement; and cut-scenes that ignore other clicks until
 * skipped, ended with a key or timed out. Controls are found by caption centres, and the tests
 * wait in real time with platform::SleepMs.
 */
#include <gtest/gtest.h>

#include "game_fixture.h"

using sim::GameState;

TEST(Quiz, RightAnswerMovesOnAndAWrongOneDoesNot) {
    GameOnDesktop g;
    g.Change([](GameState& s) {
        // Answer index 1 makes 独孤求败 right for the first question. The second question's answer
        // index is 0.
        sim::OpenQuiz(s, {{"天下第一剑客是谁", {"李逍遥", "独孤求败", "令狐冲"}, 1}, {"第二题问什么", {"甲", "乙"}, 0}});
    });
    const sim::Scene scene = g.Scene();
    const sim::Element* label = sim::FindCaption(scene, "当前题目");
    ASSERT_TRUE(label);
    EXPECT_EQ(label->style.height, -14);
    const Point T = sim::TextCentre(*label);
    EXPECT_TRUE(Contains({T.x - 30, T.y, 320, 45}, g.BoundsOf("天下第一剑客是谁")));
    for (const char* choice : {"李逍遥", "独孤求败", "令狐冲"}) EXPECT_TRUE(Contains({T.x - 12, T.y + 60, 190, 100}, g.BoundsOf(choice)));
    g.DoubleClick(g.CentreOf("李逍遥"));
    // After the wrong answer and 2000 ms of waiting, current must still be 0.
    platform::SleepMs(2000);
    EXPECT_EQ(g.State().quiz.current, 0);
    g.DoubleClick(g.CentreOf("独孤求败"));
    // After the right answer, the click at (+30, +250) from the label centre plus
    // sim::NextQuestionMs of waiting must bring up question 1.
    g.Click({T.x + 30, T.y + 250});
    platform::SleepMs(sim::NextQuestionMs);
    EXPECT_EQ(g.State().quiz.current, 1);
    EXPECT_NE(g.CentreOf("第二题问什么").x, -1);
}

TEST(Keys, EscClosesChatTakesTypedTextAndZTogglesAutoFight) {
    GameOnDesktop g;
    g.OpenPanel();
    g.Key(0x1B);
    EXPECT_FALSE(g.State().panelOpen);
    g.Key(0x0D);
    g.Type(u"大家好!");
    // The second 0x0D sends the line, so chat gets exactly one entry and the log records it.
    g.Key(0x0D);
    ASSERT_EQ(g.State().chat.size(), 1u);
    EXPECT_EQ(g.State().chat[0], "大家好!");
    EXPECT_TRUE(g.Happened("said 大家好!"));
    g.Type(u"lost");  // chat line closed: typing goes nowhere
    EXPECT_TRUE(g.State().chatLine.empty());
    g.Key(0x5A);
    EXPECT_TRUE(g.State().autoFight);
    const sim::Scene scene = g.Scene();
    bool marker = false;
    for (const sim::Element& e : scene.elements) marker |= e.text == sim::TopBarMarkerPicture;
    EXPECT_TRUE(marker);
    const Point before = g.State().position;
    // Key 0x27 must add exactly 10 to position.x.
    g.Key(0x27);
    EXPECT_EQ(g.State().position.x, before.x + 10);
}

TEST(CutScene, HandingInTheMainQuestPlaysOneThatTakesNoClicksButItsSkip) {
    GameOnDesktop g;
    g.Change([](GameState& s) { sim::AtQuestGiver(s, sim::TrackQuest(s, "主", "主线任务", 1, 2)); });
    g.Click(g.CentreOf("任务"));
    ASSERT_TRUE(g.Happened("cut-scene"));
    // This is the point that opens the panel elsewhere. It must do nothing while the cut-scene
    // plays.
    g.Click({1000 - 228, 27});
    platform::SleepMs(1000);
    EXPECT_FALSE(g.State().panelOpen);  // the activity icon is not reachable meanwhile
    g.Click(g.CentreOf("跳过"));
    EXPECT_TRUE(g.Happened("cut-scene skipped"));
    EXPECT_EQ(g.CentreOf("剧情动画").x, -1);
}

TEST(CutScene, EndsByItselfOrWithEsc) {
    for (bool esc : {false, true}) {
        GameOnDesktop g;
        // The cut-scene starts at the current monotonic time and lasts 5000 ms. Each pass uses a
        // new game.
        g.Change([](GameState& s) { sim::PlayCutScene(s, platform::MonotonicMs(), 5000); });
        EXPECT_NE(g.CentreOf("剧情动画").x, -1);
        if (esc) g.Key(0x1B);
        else platform::SleepMs(5000);
        // Whichever way it ended, cutSceneEnd must read -1 and the panel must open again.
        EXPECT_EQ(g.State().cutSceneEnd, -1) << esc;
        g.OpenPanel();
        EXPECT_TRUE(g.State().panelOpen) << esc;
    }
}
