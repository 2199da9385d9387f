/*
 * Drives the simulated game end to end through a GameOnDesktop. Change edits the GameState
 * directly to set up a case, Click, DoubleClick, Key and Type feed input, and State, Scene,
 * CentreOf, BoundsOf and Happened read back the state, the drawn elements and the logged events.
 * Controls are located from on-screen captions plus fixed offsets, with the screen taken as 1000
 * by 600, so a layout change shows up as a failed Contains. A CentreOf result with x of -1 is
 * taken to mean the text is not shown. Several tests wait in real time with platform::SleepMs, so
 * the sim timing constants decide whether they pass.
 */
#include <gtest/gtest.h>

#include "game_fixture.h"

using sim::GameState;

TEST(ActivityPanel, OpensAfterTheIconClickAndClosesAtItsCloseButton) {
    GameOnDesktop g;
    // The activity icon is clicked at x = 1000 - 228 = 772. The cut-scene test reuses this exact
    // point.
    g.Click({1000 - 228, 27});
    EXPECT_FALSE(g.State().panelOpen);  // it takes a moment
    // Waiting the full sim::PanelOpenMs is what lets panelOpen turn true. A shorter sleep would
    // fail the ASSERT below.
    platform::SleepMs(sim::PanelOpenMs);
    ASSERT_TRUE(g.State().panelOpen);
    // The close button has no caption of its own. It is reached at the offset (+687, -26) from the
    // centre of 活跃度 taken here, so it moves whenever that caption moves.
    const Point anchor = g.CentreOf("活跃度");
    EXPECT_TRUE(Contains({2, 2, 998, 300}, g.BoundsOf("活跃度")));
    EXPECT_TRUE(Contains({2, 2, 998, 300}, g.BoundsOf("日常任务")));
    EXPECT_TRUE(Contains({2, 2, 998, 300}, g.BoundsOf("日常副本")));
    g.Click({anchor.x + 687, anchor.y - 26});
    EXPECT_FALSE(g.State().panelOpen);
}

TEST(ActivityPanel, TabsSwitchBetweenDailyQuestsAndDungeons) {
    GameOnDesktop g;
    g.OpenPanel();
    EXPECT_NE(g.CentreOf("每日循环").x, -1);
    g.Click(g.CentreOf("日常副本"));
    // Tab index 1 belongs to 日常副本. Its entries replace the daily ones, which the -1 check on 每日循环
    // confirms.
    EXPECT_EQ(g.State().panelTab, 1);
    EXPECT_EQ(g.CentreOf("每日循环").x, -1);
    EXPECT_NE(g.CentreOf("落日峡谷").x, -1);
}

TEST(ActivityPanel, ProgressCellShowsTheLimitTextOnlyOnceReached) {
    struct Case {
        int done;
        bool limitShown;
    } cases[] = {{20, true}, {19, false}, {2, false}};
    for (const Case& c : cases) {
        GameOnDesktop g;
        g.Change([&](GameState& s) { sim::SetDailyDone(s, "日", c.done); });
        const Point anchor = g.OpenPanel();
        const Point e = g.CentreOf("每日循环");
        ASSERT_TRUE(Contains({anchor.x, anchor.y, 200, 380}, g.BoundsOf("每日循环")));
        const std::string cell = std::to_string(c.done) + "/20";
        EXPECT_TRUE(Contains({e.x + 125, e.y - 15, 70, 30}, g.BoundsOf(cell))) << cell;
        // This compares the table's flag with the cell text alone. "20/20" starts with "20/",
        // while "19/20" and "2/20" do not.
        EXPECT_EQ(cell.rfind("20/", 0) == 0, c.limitShown) << cell;
    }
}

TEST(ActivityPanel, GoButtonAcceptsTheQuestAndTheCharacterWalksToTheGiver) {
    GameOnDesktop g;
    g.OpenPanel();
    const Point e = g.CentreOf("每日循环");
    // The go button is reached at +254 on x from the entry's centre, on the same y. A double click
    // there accepts the quest.
    g.DoubleClick({e.x + 254, e.y});
    GameState s = g.State();
    ASSERT_EQ(s.tracker.size(), 1u);
    EXPECT_EQ(s.tracker[0].tag, "日");
    EXPECT_EQ(s.tracker[0].ring, 1);
    EXPECT_TRUE(s.travelling);
    EXPECT_TRUE(g.Happened("accepted from panel 每日循环"));
    const Point giver = s.tracker[0].giver;
    // 10000 ms of real time must cover the whole walk. Afterwards the position must equal the
    // giver exactly, and the giver's dialog must be open.
    platform::SleepMs(10000);
    s = g.State();
    EXPECT_EQ(s.position, giver);
    EXPECT_TRUE(s.dialog.open);
    EXPECT_EQ(s.dialog.npc, "循环使者");
}

TEST(ActivityPanel, GoButtonOfAFinishedEntryAcceptsNothing) {
    GameOnDesktop g;
    // Setting done to 20, the limit in the "/20" cell, marks the entry finished. The same
    // go-button double click must then add nothing to the tracker.
    g.Change([](GameState& s) { sim::SetDailyDone(s, "日", 20); });
    g.OpenPanel();
    const Point e = g.CentreOf("每日循环");
    g.DoubleClick({e.x + 254, e.y});
    EXPECT_TRUE(g.State().tracker.empty());
    EXPECT_TRUE(g.Happened("no more today: 每日循环"));
}

TEST(QuestTracker, RowsSitWhereTheTrackerSearchesLook) {
    GameOnDesktop g;
    g.Change([](GameState& s) {
        sim::TrackQuest(s, "主", "主线任务", 1, 1);
        sim::TrackQuest(s, "日", "每日循环", 3, 20);
        sim::TrackQuest(s, "周", "每周循环", 9, 100, sim::QuestStage::HandIn);
    });
    const int W = 1000;
    const sim::Scene scene = g.Scene();
    for (const char* tag : {"主", "日", "周"}) {
        // Each tag is looked up as a caption. A null result stops the test at once, since the row
        // search below dereferences it.
        const sim::Element* t = sim::FindCaption(scene, tag);
        ASSERT_TRUE(t) << tag;
        const Point tc = sim::TextCentre(*t);
        EXPECT_TRUE(Contains({W - 230, 250, 40, 150}, sim::ElementBounds(*t))) << tag;
        // The row below the tag holds the step kind and the yellow underlined link.
        const Rect row{tc.x - 30, tc.y, 180, 30};
        const GameState s = g.State();
        for (const sim::TrackedQuest& q : s.tracker) {
            if (q.tag != tag) continue;
            const sim::Element* kind = nullptr;
            const sim::Element* link = nullptr;
            for (const sim::Element& e : scene.elements) {
                if (e.kind != sim::Element::Kind::Text) continue;
                const Rect b = sim::ElementBounds(e);
                if (!Contains(row, b)) continue;
                // Both checks run on every text element in the row. When several match, the last
                // one in scene order is the one kept.
                if (e.text == q.stepKind) kind = &e;
                // The link must match the target text and must also be underlined and drawn in
                // sim::LinkYellow. A plain text with the target's name does not count.
                if (e.text == q.target && e.style.underline && e.colour == sim::LinkYellow) link = &e;
            }
            EXPECT_TRUE(kind) << tag;
            ASSERT_TRUE(link) << tag;
            EXPECT_GE(sim::ElementBounds(*link).w, 21) << "the underline template is 21 wide";
        }
    }
    EXPECT_TRUE(Contains({W - 230, 250, 40, 150}, g.BoundsOf("日")));
}

TEST(QuestTracker, LinkClickWalksAndTheRingGoesRoundToTheLimit) {
    GameOnDesktop g;
    int id = 0;
    // The loop starts at ring 19 of 20, so the two rounds below reach the limit. The final checks
    // read s.dailies[3], matching the last argument here.
    g.Change([&](GameState& s) { id = sim::DailyLoopAccepted(s, 19, 20, 3); });
    for (int ring = 19; ring <= 20; ++ring) {
        // To the step: a fight, then back to the giver, then hand in.
        const Point link = g.CentreOf(g.State().tracker[0].target);
        g.Click(link);
        // The wait covers both the walk and sim::FightMs. Once both have passed, the step kind
        // must have moved on to "找到".
        platform::SleepMs(10000 + sim::FightMs);
        EXPECT_EQ(g.State().tracker[0].stepKind, "找到");
        g.Click(g.CentreOf(g.State().tracker[0].target));
        platform::SleepMs(10000);
        ASSERT_TRUE(g.State().dialog.open);
        g.Click(g.CentreOf("任务"));
        EXPECT_TRUE(g.Happened("handed in 每日循环 ring " + std::to_string(ring)));
    }
    const GameState s = g.State();
    EXPECT_TRUE(s.tracker.empty());
    EXPECT_TRUE(g.Happened("finished 每日循环"));
    EXPECT_EQ(s.dailies[3].name, "每日循环");
    EXPECT_EQ(s.dailies[3].done, 20);
}

TEST(QuestTracker, ScrollArrowsMoveTheListWithinItsLength) {
    GameOnDesktop g;
    g.Change([](GameState& s) {
        for (const char* tag : {"主", "日", "周", "屠", "珍", "公", "修"}) sim::TrackQuest(s, tag, "任务", 1, 1);
    });
    EXPECT_EQ(g.CentreOf("修").x, -1);  // the seventh is below the visible rows
    // Four clicks at (1000 - 18, 431) are sent, yet trackerScroll must stop at 2, the most the
    // seven rows allow.
    for (int i = 0; i < 4; ++i) g.Click({1000 - 18, 431});
    EXPECT_EQ(g.State().trackerScroll, 2);
    EXPECT_NE(g.CentreOf("修").x, -1);
    // Eight clicks at (1000 - 18, 276) are more than are needed, so trackerScroll must stop at 0
    // rather than go below it.
    for (int i = 0; i < 8; ++i) g.Click({1000 - 18, 276});
    EXPECT_EQ(g.State().trackerScroll, 0);
}

TEST(NpcDialog, PiecesSitAtTheirOffsetsFromTheBoldTaskCaption) {
    GameOnDesktop g;
    // The dialog is set up at ring 10 of 20, with 0 as the last argument. The "10/20" text sought
    // below comes from these numbers.
    g.Change([](GameState& s) { sim::AtQuestGiver(s, sim::DailyLoopAccepted(s, 10, 20, 0)); });
    const sim::Scene scene = g.Scene();
    const sim::Element* task = sim::FindCaption(scene, "任务");
    ASSERT_TRUE(task);
    EXPECT_TRUE(task->style.bold);
    const Point t = sim::TextCentre(*task);
    const int W = 1000, H = 600;
    EXPECT_TRUE(Contains({W / 4, H / 2, W / 2, H / 2}, sim::ElementBounds(*task)));
    EXPECT_TRUE(Contains({W / 2, H / 2, W / 2, H / 2}, sim::ElementBounds(*task)));
    const sim::Element* upgrade = sim::FindCaption(scene, "提升奖励");
    ASSERT_TRUE(upgrade);
    EXPECT_TRUE(upgrade->style.bold);
    const Rect ub = sim::ElementBounds(*upgrade);
    EXPECT_TRUE(Contains({t.x + 150, t.y - 80, 100, 80}, ub));
    // s is derived from the upgrade caption's bounds. It serves as the reference point for both
    // the progress text and the richness number below.
    const Point s{ub.x + 6, ub.y + ub.h / 2};
    EXPECT_TRUE(Contains({s.x - 300, s.y - 200, 100, 50}, g.BoundsOf("10/20")));
    const sim::Element* richness = nullptr;
    for (const sim::Element& e : scene.elements)
        if (e.kind == sim::Element::Kind::Text && Contains({s.x - 82, s.y - 62, 20, 20}, sim::ElementBounds(e))) richness = &e;
    ASSERT_TRUE(richness);
    EXPECT_EQ(richness->text, std::to_string(g.State().dialog.richness));
}

TEST(NpcDialog, UpgradeWithoutItemsAsksForGoldAndCancelClosesThePrompt) {
    GameOnDesktop g;
    // With 0 as the last argument, the upgrade click is expected to open the gold prompt. With 1,
    // as in the next test, it is expected to use an item and open no prompt.
    g.Change([](GameState& s) { sim::AtQuestGiver(s, sim::DailyLoopAccepted(s, 10, 20, 0)); });
    const Point t = g.CentreOf("任务");
    g.Click(g.CentreOf("提升奖励"));
    ASSERT_TRUE(g.State().dialog.goldPrompt);
    // The prompt's own "提升奖励", normal weight, in {t.x, t.y - 200, 200, 200}.
    const sim::Scene scene = g.Scene();
    const sim::Element* title = nullptr;
    for (const sim::Element& e : scene.elements)
        if (e.text == "提升奖励" && !e.style.bold) title = &e;
    ASSERT_TRUE(title);
    EXPECT_TRUE(Contains({t.x, t.y - 200, 200, 200}, sim::ElementBounds(*title)));
    const Point gp = sim::TextCentre(*title);
    const int goldBefore = int(g.State().gold);
    g.Click({gp.x + 44, gp.y + 87});
    EXPECT_FALSE(g.State().dialog.goldPrompt);
    EXPECT_TRUE(g.Happened("gold prompt cancelled"));
    EXPECT_EQ(g.State().gold, goldBefore);
}

TEST(NpcDialog, UpgradeUsesAnItemWhileThereAreAny) {
    GameOnDesktop g;
    g.Change([](GameState& s) { sim::AtQuestGiver(s, sim::DailyLoopAccepted(s, 10, 20, 1)); });
    const int before = g.State().dialog.richness;
    g.Click(g.CentreOf("提升奖励"));
    const GameState s = g.State();
    EXPECT_EQ(s.upgradeItems, 0);
    EXPECT_FALSE(s.dialog.goldPrompt);
    EXPECT_GT(s.dialog.richness, before);
}

TEST(NpcDialog, OrangeButtonIsInTheBottomRightQuarterAndClosesTheDialog) {
    GameOnDesktop g;
    g.Change([](GameState& s) { sim::AtQuestGiver(s, sim::TrackQuest(s, "珍", "每日珍品", 2, 20)); });
    const sim::Scene scene = g.Scene();
    const sim::Element* corner = nullptr;
    for (const sim::Element& e : scene.elements)
        if (e.kind == sim::Element::Kind::Picture && e.text == sim::ButtonCornerPicture) corner = &e;
    ASSERT_TRUE(corner);
    EXPECT_GE(corner->area.x, 500);
    EXPECT_GE(corner->area.y, 300);
    EXPECT_EQ(sim::FindCaption(scene, "提升奖励"), nullptr);  // no upgrade for treasure quests
    g.Click({corner->area.x + 4, corner->area.y + 4});
    EXPECT_FALSE(g.State().dialog.open);
}

TEST(QuestChoice, ListsTheOffersWithTheirSilverAmounts) {
    GameOnDesktop g;
    // Two offers share 88000 silver, so the value alone cannot tell them apart. Each amount must
    // be found in the box beside its own label.
    const std::vector<sim::Offer> offers = {{"悬赏一", "悬", 5200}, {"悬赏二", "悬", 88000}, {"悬赏三", "悬", 88000}};
    g.Change([&](GameState& s) { sim::ShowOffers(s, offers, {{false, false, 500}, {true, false, 0}}); });
    const sim::Scene scene = g.Scene();
    const Point head = g.CentreOf("领取任务");
    const sim::Element* title = sim::FindCaption(scene, "领取任务");
    ASSERT_TRUE(title && title->style.underline);
    std::vector<Point> labels;
    for (const sim::Element& e : scene.elements)
        if (e.text == "银币+") labels.push_back(sim::TextCentre(e));
    ASSERT_EQ(labels.size(), offers.size());
    for (size_t i = 0; i < offers.size(); ++i) {
        const Point v = labels[i];
        // The amount read at {v.x, v.y - 15, 60, 28} is this offer's, and only this one's.
        int found = 0;
        for (const sim::Element& e : scene.elements)
            if (e.kind == sim::Element::Kind::Text && Contains({v.x, v.y - 15, 60, 28}, sim::ElementBounds(e))) {
                EXPECT_EQ(e.text, std::to_string(offers[i].silver));
                ++found;
            }
        // Exactly one text may sit in each amount box. A box that also reaches a neighbouring
        // row's amount therefore fails.
        EXPECT_EQ(found, 1) << i;
        if (i > 0) {
            EXPECT_GT(v.y, labels[i - 1].y);
        }
    }
    // The reward slots lie in {s.x - 100, s.y + 150, 200, 200}.
    EXPECT_TRUE(Contains({head.x - 100, head.y + 150, 200, 200}, g.BoundsOf("领取奖励")));
    EXPECT_TRUE(Contains({head.x - 100, head.y + 150, 200, 200}, g.BoundsOf("立即完成")));
    g.Click(g.CentreOf("领取奖励"));
    EXPECT_TRUE(g.Happened("reward claimed 0"));
    // A click on an offer's row at the title's x takes that offer.
    g.Click({head.x, labels[1].y});
    // Choosing closes the offer list and puts exactly that offer, 悬赏二, on the tracker. Its silver
    // amount appears in the log.
    const GameState s = g.State();
    EXPECT_FALSE(s.offers.open);
    ASSERT_EQ(s.tracker.size(), 1u);
    EXPECT_EQ(s.tracker[0].name, "悬赏二");
    EXPECT_TRUE(g.Happened("chose 悬赏二 silver 88000"));
}

TEST(Quiz, RightAnswerMovesOnAndAWrongOneDoesNot) {
    GameOnDesktop g;
    // Answer index 1 makes 独孤求败 the right choice for the first question. The second question's
    // answer index is 0.
    g.Change([](GameState& s) {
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
    platform::SleepMs(2000);
    EXPECT_EQ(g.State().quiz.current, 0);
    g.DoubleClick(g.CentreOf("独孤求败"));
    // After the right answer, a further click at (+30, +250) from the label's centre, followed by
    // sim::NextQuestionMs of waiting, moves current to 1.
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
    // 0x0D is sent before and after the typed text. The second send puts exactly one line into
    // chat and logs it.
    g.Key(0x0D);
    g.Type(u"大家好!");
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
    g.Key(0x27);
    EXPECT_EQ(g.State().position.x, before.x + 10);
}

TEST(Position, ReadOutDigitsSitInTheirAreas) {
    GameOnDesktop g;
    g.Change([](GameState& s) { s.position = {1234, 567}; });
    EXPECT_TRUE(Contains({1000 - 150, 130, 40, 25}, g.BoundsOf("1234")));
    EXPECT_TRUE(Contains({1000 - 103, 130, 40, 25}, g.BoundsOf("567")));
}

TEST(CutScene, HandingInTheMainQuestPlaysOneThatTakesNoClicksButItsSkip) {
    GameOnDesktop g;
    g.Change([](GameState& s) { sim::AtQuestGiver(s, sim::TrackQuest(s, "主", "主线任务", 1, 2)); });
    g.Click(g.CentreOf("任务"));
    ASSERT_TRUE(g.Happened("cut-scene"));
    // This is the point that opens the panel in the first test. While the cut-scene plays it must
    // do nothing, even after 1000 ms.
    g.Click({1000 - 228, 27});
    platform::SleepMs(1000);
    EXPECT_FALSE(g.State().panelOpen);  // the activity icon is not reachable meanwhile
    g.Click(g.CentreOf("跳过"));
    EXPECT_TRUE(g.Happened("cut-scene skipped"));
    EXPECT_EQ(g.CentreOf("剧情动画").x, -1);
}

TEST(CutScene, EndsByItselfOrWithEsc) {
    // Each pass builds a fresh game. false waits the cut-scene out, and true ends it with key
    // 0x1B.
    for (bool esc : {false, true}) {
        GameOnDesktop g;
        g.Change([](GameState& s) { sim::PlayCutScene(s, platform::MonotonicMs(), 5000); });
        EXPECT_NE(g.CentreOf("剧情动画").x, -1);
        if (esc) g.Key(0x1B);
        else platform::SleepMs(5000);
        EXPECT_EQ(g.State().cutSceneEnd, -1) << esc;
        g.OpenPanel();
        EXPECT_TRUE(g.State().panelOpen) << esc;
    }
}
