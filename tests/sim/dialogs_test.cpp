/*
 * Tests the quest giver's dialog and the quest-choice window of the simulated game. Each test sets
 * up a GameState, builds a scene from it, finds captions by their exact text and checks that each
 * piece lies in a rectangle offset from an anchor. The dialog's anchor is the bold "任务" caption,
 * and some later offsets are taken from "提升奖励". The offer window's anchor is the underlined "领取任务"
 * title, and each silver amount is placed from its own "银币+" label. Clicks go through the fixture,
 * and results are read back from the state and the game's event log.
 */
#include <gtest/gtest.h>

#include "game_fixture.h"

using sim::GameState;

TEST(NpcDialog, PiecesSitAtTheirOffsetsFromTheBoldTaskCaption) {
    GameOnDesktop g;
    // The 10 and 20 given here come back as the "10/20" text checked below. With 0 as the last
    // argument, an upgrade click opens the gold prompt, as the next test shows.
    g.Change([](GameState& s) { sim::AtQuestGiver(s, sim::DailyLoopAccepted(s, 10, 20, 0)); });
    const sim::Scene scene = g.Scene();
    const sim::Element* task = sim::FindCaption(scene, "任务");
    ASSERT_TRUE(task);
    EXPECT_TRUE(task->style.bold);
    const Point t = sim::TextCentre(*task);
    const int W = 1000, H = 600;
    // Both rectangles must hold the caption. With W = 1000 and H = 600, the first spans x 250..750
    // and the second spans x 500..1000, both over y 300..600. Together they pin the caption to x
    // 500..750 in the lower half.
    EXPECT_TRUE(Contains({W / 4, H / 2, W / 2, H / 2}, sim::ElementBounds(*task)));
    EXPECT_TRUE(Contains({W / 2, H / 2, W / 2, H / 2}, sim::ElementBounds(*task)));
    const sim::Element* upgrade = sim::FindCaption(scene, "提升奖励");
    ASSERT_TRUE(upgrade);
    EXPECT_TRUE(upgrade->style.bold);
    const Rect ub = sim::ElementBounds(*upgrade);
    // The box starts 150 px right of the task caption's centre and reaches 80 px above it, so
    // "提升奖励" must sit up and to the right of "任务".
    EXPECT_TRUE(Contains({t.x + 150, t.y - 80, 100, 80}, ub));
    // s is 6 px inside the left edge of "提升奖励", halfway down. The ring count and the richness
    // below are placed from this point.
    const Point s{ub.x + 6, ub.y + ub.h / 2};
    // The allowed box runs from s.x - 300 to s.x - 200 and from s.y - 200 to s.y - 150, so the
    // ring count sits well up and to the left of the upgrade caption.
    EXPECT_TRUE(Contains({s.x - 300, s.y - 200, 100, 50}, g.BoundsOf("10/20")));
    const sim::Element* richness = nullptr;
    // If several text elements fit the 20×20 box, the last one in scene order is kept.
    for (const sim::Element& e : scene.elements)
        if (e.kind == sim::Element::Kind::Text && Contains({s.x - 82, s.y - 62, 20, 20}, sim::ElementBounds(e))) richness = &e;
    ASSERT_TRUE(richness);
    // The value shown must be dialog.richness written in decimal.
    EXPECT_EQ(richness->text, std::to_string(g.State().dialog.richness));
}

TEST(NpcDialog, UpgradeWithoutItemsAsksForGoldAndCancelClosesThePrompt) {
    GameOnDesktop g;
    g.Change([](GameState& s) { sim::AtQuestGiver(s, sim::DailyLoopAccepted(s, 10, 20, 0)); });
    // t is read before the click because the prompt's title is placed relative to the dialog's
    // "任务" caption.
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
    // The prompt's cancel button is clicked at (+44, +87) from the title's centre.
    g.Click({gp.x + 44, gp.y + 87});
    EXPECT_FALSE(g.State().dialog.goldPrompt);
    EXPECT_TRUE(g.Happened("gold prompt cancelled"));
    EXPECT_EQ(g.State().gold, goldBefore);
}

TEST(NpcDialog, UpgradeUsesAnItemWhileThereAreAny) {
    GameOnDesktop g;
    // With one upgrade item, the click spends it and never reaches the gold prompt.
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
    // A tracked treasure quest ("珍") gives a dialog with the orange button and no upgrade caption.
    g.Change([](GameState& s) { sim::AtQuestGiver(s, sim::TrackQuest(s, "珍", "每日珍品", 2, 20)); });
    const sim::Scene scene = g.Scene();
    const sim::Element* corner = nullptr;
    for (const sim::Element& e : scene.elements)
        if (e.kind == sim::Element::Kind::Picture && e.text == sim::ButtonCornerPicture) corner = &e;
    ASSERT_TRUE(corner);
    // In the 1000×600 client, x ≥ 500 and y ≥ 300 put the corner picture's top-left point in the
    // bottom-right quarter.
    EXPECT_GE(corner->area.x, 500);
    EXPECT_GE(corner->area.y, 300);
    EXPECT_EQ(sim::FindCaption(scene, "提升奖励"), nullptr);  // no upgrade for treasure quests
    // The click lands 4 px inside the corner picture's top-left point.
    g.Click({corner->area.x + 4, corner->area.y + 4});
    EXPECT_FALSE(g.State().dialog.open);
}

TEST(QuestChoice, ListsTheOffersWithTheirSilverAmounts) {
    GameOnDesktop g;
    // Two offers share 88000, so the one-match check below is what shows that each amount is read
    // next to its own label and not a neighbour's.
    const std::vector<sim::Offer> offers = {{"悬赏一", "悬", 5200}, {"悬赏二", "悬", 88000}, {"悬赏三", "悬", 88000}};
    g.Change([&](GameState& s) { sim::ShowOffers(s, offers, {{false, false, 500}, {true, false, 0}}); });
    const sim::Scene scene = g.Scene();
    const Point head = g.CentreOf("领取任务");
    const sim::Element* title = sim::FindCaption(scene, "领取任务");
    // The title must be underlined as well as present.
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
        // Exactly one text may sit in the box. A second match would mean the box reaches into the
        // next offer's row.
        EXPECT_EQ(found, 1) << i;
        if (i > 0) {
            EXPECT_GT(v.y, labels[i - 1].y);
        }
    }
    // The reward slots lie in {s.x - 100, s.y + 150, 200, 200}.
    EXPECT_TRUE(Contains({head.x - 100, head.y + 150, 200, 200}, g.BoundsOf("领取奖励")));
    EXPECT_TRUE(Contains({head.x - 100, head.y + 150, 200, 200}, g.BoundsOf("立即完成")));
    g.Click(g.CentreOf("领取奖励"));
    // The offer window is still open after claiming a reward, because the row click below still
    // takes an offer.
    EXPECT_TRUE(g.Happened("reward claimed 0"));
    // A click on an offer's row at the title's x takes that offer.
    g.Click({head.x, labels[1].y});
    const GameState s = g.State();
    EXPECT_FALSE(s.offers.open);
    ASSERT_EQ(s.tracker.size(), 1u);
    EXPECT_EQ(s.tracker[0].name, "悬赏二");
    EXPECT_TRUE(g.Happened("chose 悬赏二 silver 88000"));
}
