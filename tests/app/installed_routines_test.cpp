#include <gtest/gtest.h>

#include "app/core/installed_routines.h"
#include "engine/activity_log.h"
#include "quiz/question_bank.h"
#include "run/run_fixture.h"

using testing_support::PanelFixture;

namespace {

bool LogContains(const std::string& text) {
    for (const std::string& line : ActivityLogLines())
        if (line.find(text) != std::string::npos) return true;
    return false;
}

struct InstalledRoutines : PanelFixture {
    void SetUp() override {
        PanelFixture::SetUp();
        ResetQuestionBank();
        InstallRoutines();
    }
    void TearDown() override {
        SetBankLoadControls({});
        ResetQuestionBank();
        PanelFixture::TearDown();
    }
};

}  // namespace

// The load button loads the stored bank on its own thread and then switches the quiz page over:
// load button off, quiz button on, the hint gone.
TEST_F(InstalledRoutines, LoadButtonLoadsTheBankAndSwitchesTheQuizPage) {
    EXPECT_TRUE(IsControlVisible("加载题库"));
    ClickControl("无延时加载");
    for (int waited = 0; BankLoadedFlag.load() == 0 && waited < 600; ++waited) platform::SleepMs(100);
    ASSERT_EQ(BankLoadedFlag.load(), 1);
    platform::SleepMs(100);  // the loader's last steps after the flag
    EXPECT_FALSE(IsControlEnabled("无延时加载"));
    EXPECT_TRUE(IsControlEnabled("答题"));
    EXPECT_FALSE(IsControlVisible("加载题库"));
    EXPECT_EQ(AnswerTexts[1].empty(), false);
}

// Before the bank is loaded the quiz button ends at once with its line.
TEST_F(InstalledRoutines, QuizButtonWithoutTheBankSaysSo) {
    ClickControl("答题");
    for (int waited = 0; waited < 50 && !LogContains("请先加载题库才能使用"); ++waited) platform::SleepMs(100);
    EXPECT_TRUE(LogContains("请先加载题库才能使用"));
}
