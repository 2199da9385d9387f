/*
 * Tests the quiz answerer against a simulated quiz window that records the mouse messages it
 * receives and the choices picked. The QuizAnswering fixture loads the embedded bank and builds
 * quiz items from its slots, so every expected answer comes from the bank itself. Tests drive
 * either AnswerQuiz, which runs the whole quiz, or AnswerOneQuestion, then check the log lines,
 * the clicks sent and the virtual time spent. ReportOnlyFlag, the bank and the recognition-picture
 * settings are globals, so the fixture and the tests reset them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input.h"
#include "engine/pictures.h"
#include "engine/recognition_pictures.h"
#include "quiz/question_bank.h"
#include "quiz/quiz_answering.h"
#include "quiz_fixture.h"
#include "quiz_window.h"

using quiz_fixture::CollectedLog;
using quiz_fixture::QuizItem;
using quiz_fixture::QuizWindow;
using quiz_fixture::TempFolders;

namespace {

// An empty part never counts as contained, so empty bank slots match nothing.
bool Contains(const std::string& text, const std::string& part) { return !part.empty() && text.find(part) != std::string::npos; }

// The stored bank loaded, the log collected, the report-only box cleared.
class QuizAnswering : public ::testing::Test {
protected:
    TempFolders folders;
    CollectedLog log;

    QuizAnswering() {
        ResetQuestionBank();
        ReportOnlyFlag.store(false);
        // GameInput is shared, so every test starts from the default mouse delay.
        GameInput.SetMouseDelay(BackgroundInput::DefaultDelay);
    }
    ~QuizAnswering() override {
        ResetQuestionBank();
        ReportOnlyFlag.store(false);
    }
    // The log is cleared after loading, so tests see only the lines written while answering.
    void LoadStoredBank() {
        LoadQuestionBank("");
        ASSERT_EQ(BankLoadedFlag.load(), 1);
        log.texts.clear();
    }

    // A quiz item showing bank slot k's question with its answer at position k % 4 among three
    // other bank answers that do not contain it; false when the slot does not make a clean item
    // (an earlier slot's question is part of it, or the choices would be ambiguous).
    static bool ItemFromSlot(int k, QuizItem& item) {
        item = {QuestionTexts[size_t(k)] + "？", {}, k % 4};
        // A question that contains an earlier slot's question would be recognised as that earlier
        // slot, so such slots are refused.
        for (int j = 1; j < k; ++j)
            if (Contains(item.question, QuestionTexts[size_t(j)])) return false;
        const std::string& answer = AnswerTexts[size_t(k)];
        for (int step = 97; item.choices.size() < 3 && step < 687; step += 97) {
            // Distractors come from the slots 97, 194 and so on ahead of k, wrapping within 1 to
            // 687; for example k = 650 with step 97 gives slot 60. Texts that contain the answer,
            // or are contained in it, are passed over.
            const std::string& other = AnswerTexts[size_t((k + step - 1) % 687 + 1)];
            if (Contains(other, answer) || Contains(answer, other)) continue;
            item.choices.push_back(other);
        }
        if (item.choices.size() < 3) return false;
        // The right answer is inserted at index k % 4, pushing later distractors down, so there
        // are four choices.
        item.choices.insert(item.choices.begin() + item.right, answer);
        return true;
    }
    static QuizItem ItemForSlot(int k) {
        QuizItem item;
        // EXPECT_TRUE marks the test failed but goes on with whatever item was built.
        EXPECT_TRUE(ItemFromSlot(k, item)) << "slot " << k;
        return item;
    }
    // The bank slot whose question is shown first in the bank and has a different answer later.
    static std::pair<int, int> TwinSlots() {
        // Pairs are scanned in order, so the pair returned has the lowest first slot; {0, 0} means
        // no two slots share a question with different answers.
        for (int a = 1; a <= BankSlots; ++a)
            for (int b = a + 1; b <= BankSlots; ++b)
                if (!QuestionTexts[size_t(a)].empty() && QuestionTexts[size_t(a)] == QuestionTexts[size_t(b)] &&
                    AnswerTexts[size_t(a)] != AnswerTexts[size_t(b)])
                    return {a, b};
        return {0, 0};
    }
};

}  // namespace

TEST(QuizLayout, AreasAndPointComeFromTheLabel) {
    const QuizLayout at = QuizLayoutAt({100, 200});
    // Every area is a fixed offset from the label: the question area starts 30 left on the same
    // row, the answers 12 left and 60 below, the extra point 30 right and 250 below.
    EXPECT_EQ(at.label, (Point{100, 200}));
    EXPECT_EQ(at.question, (Rect{70, 200, 320, 45}));
    EXPECT_EQ(at.answers, (Rect{88, 260, 190, 100}));
    EXPECT_EQ(at.extra, (Point{130, 450}));
}

TEST_F(QuizAnswering, TwentyQuestionQuizIsAnsweredWithEveryRightChoice) {
    LoadStoredBank();
    std::vector<QuizItem> items;
    std::vector<int> rights;
    QuizItem item;
    // Walks the bank in steps of 29 slots (1, 30, 59, ...), skipping slots that don't make a clean
    // item, until twenty items exist.
    for (int k = 1; k <= 687 && items.size() < 20; k += 29)
        if (ItemFromSlot(k, item)) {
            items.push_back(item);
            rights.push_back(item.right);
        }
    ASSERT_EQ(items.size(), 20u);
    QuizWindow game(items);

    AnswerQuiz();

    EXPECT_EQ(game.Answers(), rights);
    EXPECT_EQ(game.Messages(msg::LeftDoubleClick).size(), 20u) << "each answer double-clicked once, nothing clicked again";
    EXPECT_EQ(game.Messages(msg::LeftDown).size(), 20u);
    EXPECT_EQ(log.all().front(), "请勿移动答题卡 为节省效率 不会去计算..");
    // Every question of the quiz is announced, including the 65th, even after the window has
    // closed.
    EXPECT_EQ(log.countStartingWith("当前处理第"), QuizQuestionCount);
    EXPECT_EQ(log.count("当前处理第65题"), 1);
    EXPECT_EQ(log.count("执行下一题"), 20);
    // The quiz window closed after its 20 questions: every later question is skipped.
    EXPECT_EQ(log.count("答题窗口需请手动打开 结束执行"), QuizQuestionCount - 20);
    // Each item's right choice is logged as the answer exactly once.
    for (const QuizItem& shown : items)
        EXPECT_EQ(log.count("本题答案为:" + shown.choices[size_t(shown.right)]), 1) << shown.question;
}

TEST_F(QuizAnswering, WithoutTheBankTheQuizEndsAtOnce) {
    QuizWindow game({{"水的化学式是？", {"H2O", "CO2", "O2", "NaCl"}, 0}});
    AnswerQuiz();
    // Without a loaded bank the answerer stops after its opening line and sends no mouse message.
    EXPECT_EQ(log.all(), (std::vector<std::string>{"请勿移动答题卡 为节省效率 不会去计算..", "请先加载题库才能使用"}));
    EXPECT_EQ(game.MouseMessages(), 0);
}

TEST_F(QuizAnswering, WithoutTheQuizWindowTheQuizEndsAtOnce) {
    LoadStoredBank();
    QuizWindow game({ItemForSlot(1)});
    game.open = false;
    AnswerQuiz();
    EXPECT_EQ(log.all(), (std::vector<std::string>{"请勿移动答题卡 为节省效率 不会去计算..", "答题窗口需请手动打开 结束执行"}));
    EXPECT_EQ(game.MouseMessages(), 0);
}

TEST_F(QuizAnswering, QuestionMissingFromTheBankListsTheBankAnswersAmongTheChoicesAndNeverClicks) {
    LoadStoredBank();
    const std::string question = "维尔莫拉最古老的图书馆藏有多少卷书？";
    // No bank question may be part of this question, so the reverse path is the one taken.
    for (int k = 1; k <= BankSlots; ++k) ASSERT_FALSE(Contains(question, QuestionTexts[size_t(k)])) << k;
    const std::vector<std::vector<std::string>> choiceSets = {
        {"一万卷", "星落城", "长江", "三千卷"},  // two texts that are bank answers, one of them to several questions
        {"一万卷", "两万卷", "三千卷", "五千卷"},  // none
    };
    for (const std::vector<std::string>& choices : choiceSets) {
        SCOPED_TRACE(choices[1]);
        log.texts.clear();
        QuizWindow game({{question, choices, 0}});
        std::vector<std::string> expected = {"题目未找到 进入逆向推理"};
        // Builds the expected log: for each bank slot in order, a choice containing that slot's
        // answer adds a line naming the slot's question and answer.
        for (int l = 1; l <= BankSlots; ++l)
            for (const std::string& choice : choices)
                if (Contains(choice, AnswerTexts[size_t(l)])) {
                    const std::string line = "题目<<" + QuestionTexts[size_t(l)] + ">>答案为:" + AnswerTexts[size_t(l)];
                    if (expected.back() != line) expected.push_back(line);  // the log drops a repeat in a row
                    break;
                }
        expected.push_back("逆向推理完毕执行下一题");
        if (choices[1] == "星落城") {
            // The first choice set must yield at least three bank lines between the opening and
            // closing entries.
            ASSERT_GE(expected.size(), 5u);
        }

        const int64_t start = platform::MonotonicMs();
        AnswerOneQuestion();
        EXPECT_EQ(log.all(), expected);
        EXPECT_EQ(game.MouseMessages(), 0);
        // The reverse pass takes at least 8000 virtual ms and clicks nothing.
        EXPECT_GE(platform::MonotonicMs() - start, 8000);
    }
}

TEST_F(QuizAnswering, ReportOnlyDoubleClicksTheAnswerOnceAndNeverAgain) {
    LoadStoredBank();
    const QuizItem item = ItemForSlot(3);
    const std::string answer = item.choices[size_t(item.right)];
    QuizWindow game({item});
    game.loseAllClicks = true;  // the question stays however often it is clicked
    ReportOnlyFlag.store(true);

    AnswerOneQuestion();

    // With the box ticked the answer gets exactly one double-click (one press, two releases) and
    // no retry, even though the question never goes away.
    EXPECT_EQ(game.Messages(msg::LeftDoubleClick).size(), 1u);
    EXPECT_EQ(game.Messages(msg::LeftDown).size(), 1u);
    EXPECT_EQ(game.Messages(msg::LeftUp).size(), 2u);  // the two releases of the double-click
    const auto doubleClick = game.Messages(msg::LeftDoubleClick).front();
    // The double-click lands inside the area of the right choice.
    EXPECT_TRUE(QuizWindow::InChoice(msg::MouseX(doubleClick.lParam), msg::MouseY(doubleClick.lParam), item.right));
    EXPECT_EQ(log.all(), (std::vector<std::string>{"本题答案为:" + answer, "发现答题如有问题 请联系我啊" + answer}));
}

TEST_F(QuizAnswering, ALostDoubleClickIsMadeUpByClickingKAndTheAnswer) {
    LoadStoredBank();
    const QuizItem item = ItemForSlot(5);
    QuizWindow game({item, ItemForSlot(7)});
    game.loseDoubleClicks = true;

    // Only double-clicks are dropped, yet the window records the right choice and the answerer
    // moves on to the next question.
    AnswerOneQuestion();

    EXPECT_EQ(game.Answers(), std::vector<int>{item.right});
    EXPECT_EQ(log.all().back(), "执行下一题");
}

TEST_F(QuizAnswering, ReportOnlyIsReadOnEveryRepeat) {
    LoadStoredBank();
    const QuizItem item = ItemForSlot(3);
    QuizWindow game({item});
    game.loseAllClicks = true;
    int confirmClicks = 0;
    int clicksAfterTicking = 0;
    // Runs for every click the window receives; the flag is read before the third confirm click
    // sets it, so that click itself is not counted.
    game.onClick = [&](int x, int y) {
        if (ReportOnlyFlag.load()) ++clicksAfterTicking;
        if (QuizWindow::InConfirm(x, y) && ++confirmClicks == 3) ReportOnlyFlag.store(true);  // the player ticks the box
    };

    AnswerOneQuestion();

    EXPECT_EQ(confirmClicks, 3);
    // The flag is read on every repeat: set during the third confirm click, it ends the loop after
    // that repeat's answer click.
    EXPECT_EQ(clicksAfterTicking, 1) << "only the answer click of the repeat that was under way";
    EXPECT_EQ(log.all().back(), "发现答题如有问题 请联系我啊" + item.choices[size_t(item.right)]);
}

TEST_F(QuizAnswering, OfTwoBankLinesWithTheSameQuestionTheLowerSlotWins) {
    LoadStoredBank();
    const auto [lower, higher] = TwinSlots();
    ASSERT_GT(lower, 0);
    const QuizItem item{QuestionTexts[size_t(lower)] + "？",
                        {AnswerTexts[size_t(higher)], "水星", AnswerTexts[size_t(lower)], "金星"},
                        2};
    QuizWindow game({item});

    AnswerOneQuestion();

    EXPECT_EQ(log.all().front(), "本题答案为:" + AnswerTexts[size_t(lower)]);
    EXPECT_EQ(game.Answers(), std::vector<int>{2});
}

TEST_F(QuizAnswering, AnswerMissingAmongTheChoicesWaitsForTheHandAnswer) {
    LoadStoredBank();
    QuizItem item = ItemForSlot(9);
    const std::string answer = item.choices[size_t(item.right)];
    // Replacing the right choice leaves the bank answer missing from the window.
    item.choices[size_t(item.right)] = "都不对";
    struct Case {
        int timeoutMs;
        std::string lastLine;
    } cases[] = {
        {30000, "执行下一题"},                                 // the player (here: the time-out) moved on
        {0, "发现答题如有问题 请联系我啊" + answer},           // 100 checks of 600 ms and the question stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timeoutMs);
        log.texts.clear();
        QuizWindow game({item, ItemForSlot(11)});
        game.timeoutMs = c.timeoutMs;
        const int64_t start = platform::MonotonicMs();
        AnswerOneQuestion();
        const std::vector<std::string> texts = log.all();
        ASSERT_EQ(texts.size(), 3u);
        EXPECT_EQ(texts[0], "本题答案为:" + answer);
        EXPECT_EQ(texts[1], "未找到答案：\r\n" + answer);
        EXPECT_EQ(texts[2], c.lastLine);
        EXPECT_EQ(game.MouseMessages(), 0);
        // The 60000 ms is the full run of checks when the question never leaves; otherwise the
        // window's 30000 ms timeout sets the floor.
        EXPECT_GE(platform::MonotonicMs() - start, c.timeoutMs == 0 ? 60000 : 30000);
    }
}

// With the recognition pictures on, the quiz's misses that end it or hand a question to the player
// name their picture, which outlines where the text was looked for in the quiz's one capture.
TEST_F(QuizAnswering, MissesActedOnNameTheirRecognitionPicture) {
    LoadStoredBank();
    const std::string folder = (folders.root / "识别截图").string();
    SetRecognitionPictureFolder(folder);
    SetRecognitionPictures(true);
    // Returns the decoded picture only when the line names the newest saved picture in brackets
    // and its description starts with the searched text; otherwise it returns an empty picture.
    auto saved = [&](const std::string& line, const std::string& searched) {
        WaitForRecognitionPictures();
        const std::vector<SavedMissPicture> list = SavedMissPictures();
        PixelImage picture;
        std::vector<uint8_t> png;
        if (list.empty() || line.find(" [识别截图 " + list.back().name + "]") == std::string::npos) return picture;
        EXPECT_EQ(list.back().description.rfind("FindTextInSnapshot “" + searched + "”", 0), 0u) << list.back().description;
        EXPECT_TRUE(platform::ReadFileBytes(list.back().path, png));
        platform::DecodePng(png, picture);
        return picture;
    };

    {
        QuizWindow game({ItemForSlot(1)});
        game.open = false;
        AnswerQuiz();
        const std::vector<std::string> texts = log.all();
        ASSERT_EQ(texts.size(), 2u);
        EXPECT_EQ(texts[1].rfind("答题窗口需请手动打开 结束执行 [识别截图 miss-", 0), 0u) << texts[1];
        EXPECT_FALSE(saved(texts[1], QuizLabel).empty());
    }
    {
        log.texts.clear();
        QuizItem item = ItemForSlot(9);
        const std::string answer = item.choices[size_t(item.right)];
        item.choices[size_t(item.right)] = "都不对";
        QuizWindow game({item, ItemForSlot(11)});
        game.timeoutMs = 3000;
        AnswerOneQuestion();
        Point label;
        // Finds the label again in the latest snapshot to rebuild the answers area that the miss
        // picture outlines.
        ASSERT_TRUE(FindTextInSnapshot({}, QuizLabel, false, QuizLabelSize, label, NoAction, 0, 0));
        const Rect area = QuizLayoutAt(label).answers;
        const std::vector<std::string> texts = log.all();
        ASSERT_GE(texts.size(), 2u);
        EXPECT_EQ(texts[1].rfind("未找到答案：\r\n" + answer + " [识别截图 miss-", 0), 0u) << texts[1];
        const PixelImage picture = saved(texts[1], answer);
        ASSERT_FALSE(picture.empty());
        // The one-pixel frame just outside the answers area, on its top and bottom rows, must be
        // the outline colour.
        for (int x = area.x - 1; x <= area.x + area.w; ++x) {
            EXPECT_EQ(picture.at(x, area.y - 1), 0xF800F8u) << x;
            EXPECT_EQ(picture.at(x, area.y + area.h), 0xF800F8u) << x;
        }
    }
    // These settings are global, so they are switched off before later tests run.
    SetRecognitionPictures(false);
    SetRecognitionPictureFolder("");
}

TEST_F(QuizAnswering, TheQuizThreadStopsAtItsNextWaitWhenAsked) {
    LoadStoredBank();
    QuizWindow game({ItemForSlot(3)});
    game.loseAllClicks = true;  // the question would stay for 100 checks
    RunThread quiz = StartAnswerQuiz();
    // After 5 s the thread is still repeating its checks; once stopped, it neither gives up on the
    // question nor starts question 2.
    platform::SleepMs(5000);
    ASSERT_TRUE(IsRunThreadRunning(quiz));
    StopRunThread(quiz);
    WaitForRunThread(quiz);
    EXPECT_FALSE(IsRunThreadRunning(quiz));
    EXPECT_EQ(log.countStartingWith("发现答题如有问题"), 0);
    EXPECT_EQ(log.count("当前处理第2题"), 0);
}

TEST_F(QuizAnswering, CaptureGameWindowGivesTheWholeClientAreaOrNothing) {
    QuizWindow game({{"水的化学式是？", {"H2O", "CO2", "O2", "NaCl"}, 0}});
    const PixelImage picture = CaptureGameWindow();
    ASSERT_EQ(picture.width, QuizWindow::Width);
    ASSERT_EQ(picture.height, QuizWindow::Height);
    // The top-left pixel equals the window's background colour after masking with ColourMask.
    EXPECT_EQ(picture.at(0, 0), 0x203040u & ColourMask);
    game.desktop.SetMinimised(game.window, true);
    // A minimised window gives an empty picture.
    EXPECT_TRUE(CaptureGameWindow().empty());
}

TEST_F(QuizAnswering, EveryStoredQuestionIsRecognisedAsItsOwnFirstSlot) {
    LoadStoredBank();
    // Questions shown one after another in the question area of a plain picture; a question that
    // an earlier bank question's template also matched would be answered wrongly.
    constexpr int LabelX = 100, LabelY = 40;
    PixelImage picture;
    picture.resize(600, 200);
    quiz_fixture::DrawText(picture, LabelX, LabelY, QuizLabel, -14, 0xF8E080);
    SetSnapshot(picture);
    Point label;
    ASSERT_TRUE(FindTextInSnapshot({}, QuizLabel, false, QuizLabelSize, label, NoAction, 0, 0));
    const QuizLayout at = QuizLayoutAt(label);
    for (int k = 1; k <= 687; ++k) {
        PixelImage shown = picture;
        // Each question is drawn 6 right of and 22 below the label, inside the question area from
        // QuizLayoutAt.
        quiz_fixture::DrawText(shown, LabelX + 6, LabelY + 22, QuestionTexts[size_t(k)] + "？", -14, 0xF8F8F8);
        int first = 1;
        while (QuestionTexts[size_t(first)] != QuestionTexts[size_t(k)]) ++first;
        ASSERT_EQ(RecogniseQuestion(shown, at), first) << QuestionTexts[size_t(k)];
    }
}
