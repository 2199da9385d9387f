// The quiz against the simulated game's own quiz window, in its browser.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/game_globals.h"
#include "platform/sim/sim_desktop.h"
#include "quiz/question_bank.h"
#include "quiz/quiz_answering.h"
#include "quiz_fixture.h"
#include "sim/game.h"
#include "sim/game_browser.h"
#include "sim/scenarios.h"

namespace {

// True only when part is non-empty and occurs in text, so an empty answer text never blocks a
// question or a distractor.
bool Contains(const std::string& text, const std::string& part) { return !part.empty() && text.find(part) != std::string::npos; }

}  // namespace

TEST(QuizInTheGame, TwentyBankQuestionsAreAllAnsweredRight) {
    quiz_fixture::TempFolders folders;
    quiz_fixture::CollectedLog log;
    sim::SimDesktop desktop;
    sim::DesktopScope scope(desktop);
    std::shared_ptr<sim::Game> game = sim::NewGame();
    sim::GameBrowser browser = sim::OpenGameBrowser(desktop, game, sim::BrowserKind::InternetExplorer, 1000, 600);
    GameWindow.store(browser.gameWindow);
    GameRect.set({1, 1, 1000, 600});
    // The bank is reset before loading so nothing from an earlier test remains, and the loaded
    // flag must read 1 before QuestionTexts and AnswerTexts are used below.
    ResetQuestionBank();
    ReportOnlyFlag.store(false);
    LoadQuestionBank("");
    ASSERT_EQ(BankLoadedFlag.load(), 1);

    // Bank questions as the game asks them, each with its answer and three other bank answers.
    std::vector<sim::QuizQuestion> questions;
    // Candidates are k = 2, 33, 64, … up to 684, which gives 23 tries for 20 questions, so at most
    // three may be skipped.
    for (int k = 2; k <= 687 && questions.size() < 20; k += 31) {
        const std::string shown = QuestionTexts[size_t(k)] + "？";
        bool clean = true;
        // A question is dropped when its shown text contains any earlier bank question (indices 1
        // to k-1).
        for (int j = 1; j < k && clean; ++j) clean = !Contains(shown, QuestionTexts[size_t(j)]);
        const std::string& answer = AnswerTexts[size_t(k)];
        std::vector<std::string> others;
        for (int step = 89; others.size() < 3 && step < 687; step += 89) {
            // Indices wrap into 1..687; for example, k = 622 and step = 89 give (710 % 687) + 1 =
            // 24.
            const std::string& other = AnswerTexts[size_t((k + step - 1) % 687 + 1)];
            // Neither answer may contain the other, so the right answer never appears inside a
            // distractor.
            if (!Contains(other, answer) && !Contains(answer, other)) others.push_back(other);
        }
        if (!clean || others.size() < 3) continue;
        // The right slot cycles 0, 1, 2, 3, so each position holds the answer five times.
        const int right = int(questions.size() % 4);
        others.insert(others.begin() + right, answer);
        questions.push_back({shown, others, right});
    }
    ASSERT_EQ(questions.size(), 20u);
    sim::ChangeGame(*game, [&](sim::GameState& s) { sim::OpenQuiz(s, questions); });

    AnswerQuiz();

    const sim::GameState state = sim::ReadGame(*game);
    EXPECT_EQ(state.quiz.correct, 20);
    EXPECT_EQ(state.quiz.current, 20);
    EXPECT_EQ(log.count("执行下一题"), 20);
    // Every one of the answerer's QuizQuestionCount turns is logged; turns after the twentieth
    // find no question.
    EXPECT_EQ(log.countStartingWith("当前处理第"), QuizQuestionCount);
    EXPECT_EQ(log.countStartingWith("发现答题如有问题"), 0);
    // With the quiz over, the window stays open without a question: nothing left to recognise.
    EXPECT_EQ(log.count("题目未找到 进入逆向推理"), QuizQuestionCount - 20);

    // The shared globals are cleared so later tests start without this window or bank.
    GameWindow.store(0);
    GameRect.set({});
    ResetQuestionBank();
}
