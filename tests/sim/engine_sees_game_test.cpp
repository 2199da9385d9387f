// The bot's recognition engine finds the game's own captions, pictures and digits in its frames,
// where the bot's offsets expect them.
#include <gtest/gtest.h>

#include "engine/click_helpers.h"
#include "engine/engine.h"
#include "game_fixture.h"

using sim::GameState;

namespace {

// Points the engine's GameWindow and GameRect at the simulated 1000×600 window and then calls
// PrepareTemplates. The destructor clears both, so no later test inherits this window.
struct EngineOnGame : GameOnDesktop {
    EngineOnGame() {
        GameWindow = window();
        GameRect.set({0, 0, 1000, 600});
        PrepareTemplates();
    }
    ~EngineOnGame() {
        GameWindow = 0;
        GameRect.set({});
    }
    // The centre of the text element with this caption and style.
    Point Expected(const std::string& text, bool bold, bool underline, int height = -12) {
        const sim::Scene scene = Scene();
        for (const sim::Element& e : scene.elements)
            if (e.kind == sim::Element::Kind::Text && e.text == text && e.style.bold == bold &&
                e.style.underline == underline && e.style.height == height)
                return sim::TextCentre(e);
        ADD_FAILURE() << "the game shows no " << text;
        return {};
    }
};

// Chooses which of the engine's text finders a caption is searched with.
enum class Search { Plain, Bold, Bright };

struct Caption {
    std::string text;
    Search search;
    bool underline;
};

// Sends the search to FindText, FindBoldText or FindTextOnBrightPixels according to c.search. The
// final return is reached only for values outside the enum.
bool Find(const Caption& c, Rect area, Point& at) {
    switch (c.search) {
        case Search::Plain: return FindText(area, c.text, c.underline, at);
        case Search::Bold: return FindBoldText(area, c.text, c.underline, at);
        case Search::Bright: return FindTextOnBrightPixels(area, c.text, c.underline, at);
    }
    return false;
}

// Found in `area`, within a pixel of the centre of its ink.
void ExpectFoundAtCentre(EngineOnGame& g, const Caption& c, Rect area) {
    Point at;
    ASSERT_TRUE(Find(c, area, at)) << c.text;
    // Only Bold searches expect a bold element. Plain and Bright captions are expected in normal
    // weight. The found point must be within 1 px of the game's own centre on each axis.
    const Point expected = g.Expected(c.text, c.search == Search::Bold, c.underline);
    EXPECT_NEAR(at.x, expected.x, 1) << c.text;
    EXPECT_NEAR(at.y, expected.y, 1) << c.text;
}

const Rect Whole{};
// These areas start 2 px in from the client's edges, and the bottom ones cover y 300..600.
const Rect TopHalf{2, 2, 998, 300};
const Rect BottomHalf{2, 300, 998, 300};
const Rect BottomRightQuarter{500, 300, 500, 300};
const Rect BottomCentre{250, 300, 500, 300};

}  // namespace

TEST(EngineSeesGame, ActivityPanelCaptionsAndTheLimitText) {
    // With 20 done, the limit text reads "20/20". With 19 it reads "19/20", which contains no
    // "20/", so the search at the end of the loop tells the two cases apart.
    for (int done : {20, 19}) {
        EngineOnGame g;
        g.Change([&](GameState& s) { sim::SetDailyDone(s, "日", done); });
        g.OpenPanel();
        Point anchor;
        ASSERT_TRUE(FindText(TopHalf, "活跃度", false, anchor));
        EXPECT_NEAR(anchor.x, g.Expected("活跃度", false, false).x, 1);
        for (const char* tab : {"日常任务", "日常副本"}) ExpectFoundAtCentre(g, {tab, Search::Plain, false}, TopHalf);
        // The daily list is the 200×380 box below and right of the "活跃度" caption.
        const Rect list{anchor.x, anchor.y, 200, 380};
        ExpectFoundAtCentre(g, {"每日循环", Search::Plain, false}, list);
        for (const char* entry : {"每日珍品", "每日屠魔", "每日进修", "每周循环", "每日悬赏"})
            ExpectFoundAtCentre(g, {entry, Search::Bright, false}, list);
        Point e;
        ASSERT_TRUE(FindText(list, "每日循环", false, e));
        Point limit;
        EXPECT_EQ(FindText({e.x + 125, e.y - 15, 70, 30}, "20/", false, limit), done == 20) << done;
    }
}

TEST(EngineSeesGame, TrackerTagsStepKindsLinkAndBoots) {
    EngineOnGame g;
    g.Change([](GameState& s) {
        sim::TrackQuest(s, "主", "主线任务", 1, 1);                            // 击杀
        sim::TrackQuest(s, "日", "每日循环", 2, 20);                           // 采集
        sim::TrackQuest(s, "周", "每周循环", 9, 100, sim::QuestStage::HandIn);  // 找到
        sim::TrackQuest(s, "屠", "每日屠魔", 1, 20);
    });
    const struct {
        const char* tag;
        const char* kind;
    } rows[] = {{"主", "击杀"}, {"日", "采集"}, {"周", "找到"}, {"屠", "击杀"}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.tag);
        Point t;
        // Each tag is looked for in a 40×150 strip 230 px in from the right edge. The row searched
        // next is 180×30 and starts 30 px left of the tag.
        ASSERT_TRUE(FindText({1000 - 230, 250, 40, 150}, r.tag, false, t));
        const Rect row{t.x - 30, t.y, 180, 30};
        Point kind;
        EXPECT_TRUE(FindText(row, r.kind, false, kind));
        Point p;
        ASSERT_TRUE(FindPicture(LinkUnderlineTemplate, row, p));
        Point boots;
        EXPECT_TRUE(FindPicture(FlyingBootsTemplate, row, boots));
    }
    // Quests that are not tracked must not show their tags.
    for (const char* other : {"悬", "公"}) {
        Point t;
        EXPECT_FALSE(FindText({1000 - 230, 250, 40, 200}, other, false, t)) << other;
    }
    // The engine's own tracker click sends the character on its way.
    ASSERT_TRUE(ClickQuestTrackerEntry("日"));
    EXPECT_TRUE(g.State().travelling);
    // Either way of travelling passes, so the test does not depend on which one the game picks.
    EXPECT_TRUE(g.Happened("walk to 灵芝草") || g.Happened("teleport to 灵芝草"));
}

TEST(EngineSeesGame, NpcDialogTaskUpgradeRingRichnessButtonAndGoldPrompt) {
    EngineOnGame g;
    g.Change([](GameState& s) { sim::AtQuestGiver(s, sim::DailyLoopAccepted(s, 10, 20, 0)); });
    // The three areas overlap, and the bold "任务" must be found at its centre in each of them.
    for (Rect area : {BottomHalf, BottomRightQuarter, BottomCentre}) ExpectFoundAtCentre(g, {"任务", Search::Bold, false}, area);
    Point t;
    ASSERT_TRUE(FindBoldText(BottomCentre, "任务", false, t));
    Point s;
    // Only the first character of "提升奖励" is searched, and only in bold.
    ASSERT_TRUE(FindBoldText({t.x + 150, t.y - 80, 100, 80}, "提", false, s));
    Point ring;
    EXPECT_TRUE(FindText({s.x - 300, s.y - 200, 100, 50}, "10/", false, ring));
    // The ring text is "10/20", so "10/" matches. "20/" does not, because its 20 comes after the
    // slash.
    EXPECT_FALSE(FindText({s.x - 300, s.y - 200, 100, 50}, "20/", false, ring));
    EXPECT_EQ(ReadNumber({s.x - 82, s.y - 62, 20, 20}, 3), g.State().dialog.richness);
    Point corner;
    EXPECT_TRUE(FindPicture(ButtonCornerTemplates[0], BottomRightQuarter, corner));
    // No items left: the upgrade shows the gold prompt, whose cancel button is at g + (44, 87).
    ClickAt(s, 100, 0, 0);
    ASSERT_TRUE(g.State().dialog.goldPrompt);
    Point prompt;
    // The prompt's own "提升奖励" is normal weight, so the plain search finds it and not the bold
    // dialog caption.
    ASSERT_TRUE(FindText({t.x, t.y - 200, 200, 200}, "提升奖励", false, prompt));
    ClickAt(prompt, 100, 44, 87);
    EXPECT_FALSE(g.State().dialog.goldPrompt);
    EXPECT_TRUE(g.Happened("gold prompt cancelled"));
}

TEST(EngineSeesGame, QuestChoiceLinksLabelsAndSilverAmounts) {
    EngineOnGame g;
    // The amounts have four, five and six digits, so ReadNumber is tested on differing lengths.
    const std::vector<sim::Offer> offers = {{"悬赏一", "悬", 5200}, {"悬赏二", "悬", 88000}, {"悬赏三", "悬", 190345}};
    g.Change([&](GameState& s) { sim::ShowOffers(s, offers, {{false, false, 500}, {true, false, 0}}); });
    ExpectFoundAtCentre(g, {"领取任务", Search::Plain, true}, Whole);
    Point head;
    ASSERT_TRUE(FindText(Whole, "领取任务", true, head));
    const Rect slots{head.x - 100, head.y + 150, 200, 200};
    ExpectFoundAtCentre(g, {"领取奖励", Search::Plain, true}, slots);
    ExpectFoundAtCentre(g, {"立即完成", Search::Plain, true}, slots);
    // Each "银币+" from the one before, and the amount beside it.
    Rect area = Whole;
    for (const sim::Offer& offer : offers) {
        Point v;
        ASSERT_TRUE(FindText(area, "银币+", false, v)) << offer.name;
        EXPECT_EQ(ReadNumber({v.x, v.y - 15, 60, 28}, 7), offer.silver) << offer.name;
        // The next search starts at the found label's centre line, 50 px left of it and 120 px
        // wide, so the following label is the one below.
        area = {v.x - 50, v.y, 120, 600 - head.y - 2};
    }
    Point none;
    // After the third amount, no fourth "银币+" may be found.
    EXPECT_FALSE(FindText(area, "银币+", false, none));
}

TEST(EngineSeesGame, QuizLabelQuestionAndAnswers) {
    EngineOnGame g;
    g.Change([](GameState& s) { sim::OpenQuiz(s, {{"天下第一剑客是谁", {"李逍遥", "独孤求败", "令狐冲", "张无忌"}, 1}}); });
    // One snapshot is taken, and every search below runs on that same picture.
    ASSERT_TRUE(SnapshotGameWindow());
    const TextTemplate label = MakeTextTemplate("当前题目", "宋体", -14);
    Point T;
    ASSERT_TRUE(FindTemplateInPicture(*SnapshotPicture(), label, -1, Whole, TopDown, T));
    EXPECT_NEAR(T.x, g.Expected("当前题目", false, false, -14).x, 1);
    Point q;
    // The question is searched in a 320×45 box that starts at the label's centre and reaches 30 px
    // left of it.
    EXPECT_TRUE(FindTemplateInPicture(*SnapshotPicture(), MakeTextTemplate("天下第一剑客", "宋体", -14), -1, {T.x - 30, T.y, 320, 45}, TopDown, q));
    for (const char* choice : {"李逍遥", "独孤求败", "令狐冲", "张无忌"}) {
        Point a;
        // The four answers are searched in a 190×100 box that starts 60 px below the label.
        EXPECT_TRUE(FindTemplateInPicture(*SnapshotPicture(), MakeTextTemplate(choice), -1, {T.x - 12, T.y + 60, 190, 100}, TopDown, a))
            << choice;
    }
}

TEST(EngineSeesGame, PositionDigitsAndTheAutoFightMarker) {
    EngineOnGame g;
    g.Change([](GameState& s) {
        s.position = {1234, 567};
        s.autoFight = true;
    });
    // The two coordinates are read from fixed boxes at x 850 and x 897, measured from the right
    // edge of the 1000-wide client.
    EXPECT_EQ(ReadNumber({1000 - 150, 130, 40, 25}, 4), 1234);
    EXPECT_EQ(ReadNumber({1000 - 103, 130, 40, 25}, 4), 567);
    Point marker;
    EXPECT_TRUE(FindPicture(TopBarMarker, TopHalf, marker));
    g.Change([](GameState& s) { s.autoFight = false; });
    // The marker goes away as soon as the automatic fight is off.
    EXPECT_FALSE(FindPicture(TopBarMarker, TopHalf, marker));
}
