/*
 * Tests the question bank loader and its line format. The fixture installs a simulated desktop,
 * temporary folders, a log collector and three control callbacks, and resets the global bank
 * before and after each test. LoadOnWorker starts a load on its own thread and joins it. The tests
 * then inspect the global slot arrays, BankLoadedFlag, the log, the controls and whether the
 * temporary bank file was removed. An empty settings folder gives the embedded stored bank; a
 * folder holding the player bank file gives that bank instead.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/sim/sim_desktop.h"
#include "quiz/bank_format.h"
#include "quiz/question_bank.h"
#include "quiz_fixture.h"
#include "resources/embedded.h"

using quiz_fixture::CollectedLog;
using quiz_fixture::GbkBank;
using quiz_fixture::TempFolders;

namespace {

// What the loader did to the control window.
struct ControlsSeen {
    // -1 marks a control the loader never touched; otherwise the field holds the 0 or 1 of the
    // last call.
    int loadButton = -1;  // -1: untouched
    int quizButton = -1;
    int hint = -1;
};

class QuestionBankLoad : public ::testing::Test {
protected:
    sim::SimDesktop desktop;
    sim::DesktopScope scope{desktop};
    TempFolders folders;
    CollectedLog log;
    ControlsSeen controls;

    QuestionBankLoad() {
        // The reset stops an earlier test's slots or loaded flag from leaking in; the callbacks
        // capture this, so the destructor clears them before the fixture goes away.
        ResetQuestionBank();
        SetBankLoadControls({[this](bool on) { controls.loadButton = on; },
                             [this](bool on) { controls.quizButton = on; },
                             [this](bool on) { controls.hint = on; }});
    }
    ~QuestionBankLoad() override {
        SetBankLoadControls({});
        ResetQuestionBank();
    }

    void LoadOnWorker(const std::string& settingsFolder) {
        platform::Thread worker = StartQuestionBankLoad(settingsFolder);
        worker.Join();
    }
    // The loader's temporary copy of the bank lives here; tests check that it is gone afterwards,
    // or block it with a directory.
    std::filesystem::path TempBankFile() const { return folders.temp / BankTempFileName; }
};

// Splits the embedded stored bank the same way the loader does and converts each line to UTF-8,
// giving the text each slot should hold.
std::vector<std::string> StoredBankLinesUtf8() {
    const auto bytes = EmbeddedResource(StoredBankResource);
    std::vector<std::string> out;
    for (std::string_view line : SplitBankLines(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())))
        out.push_back(platform::GbkToUtf8(line));
    return out;
}

}  // namespace

TEST_F(QuestionBankLoad, StoredBankFills687SlotsAndLeavesTheRestEmpty) {
    LoadOnWorker("");
    ASSERT_EQ(BankLoadedFlag.load(), 1);

    const std::vector<std::string> lines = StoredBankLinesUtf8();
    ASSERT_EQ(lines.size(), 687u);
    // Slots are 1-based: slot k holds line k-1, split at its single apostrophe into question and
    // answer.
    for (int k = 1; k <= 687; ++k) {
        const std::string& line = lines[size_t(k - 1)];
        const size_t apostrophe = line.find('\'');
        ASSERT_EQ(QuestionTexts[k], line.substr(0, apostrophe)) << "slot " << k;
        ASSERT_EQ(AnswerTexts[k], line.substr(apostrophe + 1)) << "slot " << k;
        ASSERT_FALSE(QuestionTemplates[k].empty()) << "slot " << k;
        ASSERT_FALSE(AnswerTemplates[k].empty()) << "slot " << k;
    }
    // Every slot from 688 up to BankSlots stays fully empty, templates included.
    for (int k = 688; k <= BankSlots; ++k) {
        EXPECT_TRUE(QuestionTexts[k].empty() && AnswerTexts[k].empty()) << "slot " << k;
        EXPECT_TRUE(QuestionTemplates[k].empty() && AnswerTemplates[k].empty()) << "slot " << k;
    }
    // Questions are drawn at 14 px and answers at 12 px.
    for (int k : {1, 344, 687}) {
        // Only the first, middle and last slots are compared, against templates built in the same
        // font.
        EXPECT_EQ(QuestionTemplates[k].points, MakeTextTemplate(QuestionTexts[k], "宋体", -14).points) << k;
        EXPECT_EQ(AnswerTemplates[k].points, MakeTextTemplate(AnswerTexts[k], "宋体", -12).points) << k;
    }
}

TEST_F(QuestionBankLoad, LogsTheStepsAndTwelveProgressLinesThenSwitchesTheButtons) {
    LoadOnWorker("");
    const std::vector<std::string> texts = log.all();
    std::vector<std::string> expected = {"加载过程中 请勿进行对辅助进行其他挂机操作  ", "加载题库 请耐心等待 预计1分钟之内"};
    // Progress is logged at slots 1, 60, 119 and so on in steps of 59, up to 650; the values
    // follow BankProgressValue, for example 178 gives 29.7.
    for (const char* value : {"0.2", "10", "19.8", "29.7", "39.5", "49.3", "59.2", "69", "78.8", "88.7", "98.5", "108.3"})
        expected.push_back(std::string("已经加载%") + value);
    expected.push_back("使用自带题库 共加载687行");
    expected.push_back("加载题库 已经完成 答题会非常快");
    EXPECT_EQ(texts, expected);
    // A finished load switches the load button and the hint off and the quiz button on.
    EXPECT_EQ(controls.loadButton, 0);
    EXPECT_EQ(controls.quizButton, 1);
    EXPECT_EQ(controls.hint, 0);
    EXPECT_FALSE(std::filesystem::exists(TempBankFile())) << "9x.txt is deleted after loading";
}

TEST_F(QuestionBankLoad, UnreadableTemporaryFileEndsTheLoadAndKeepsTheButtons) {
    // A folder where "9x.txt" should go: it can be neither written nor read as a file.
    std::filesystem::create_directories(TempBankFile());
    LoadOnWorker("");
    // The load stops after its first log line: no stored-bank steps are logged and no control is
    // touched.
    EXPECT_EQ(log.all(), (std::vector<std::string>{"加载过程中 请勿进行对辅助进行其他挂机操作  ", "读取题库失败 结束执行"}));
    EXPECT_EQ(BankLoadedFlag.load(), 0);
    EXPECT_EQ(controls.loadButton, -1);
    EXPECT_EQ(controls.quizButton, -1);
    EXPECT_EQ(controls.hint, -1);
    EXPECT_TRUE(QuestionTexts[1].empty());

    // The player can try again once the way is clear.
    std::filesystem::remove(TempBankFile());
    // Once the directory is gone the same fixture loads normally, so a failed load leaves nothing
    // that blocks a retry.
    LoadOnWorker("");
    EXPECT_EQ(BankLoadedFlag.load(), 1);
    EXPECT_EQ(controls.quizButton, 1);
}

TEST_F(QuestionBankLoad, PlayerBankIsLoadedInsteadAndItsBrokenLinesAreNamed) {
    const std::string tooLong(37, 'q');
    quiz_fixture::WriteFile(folders.settings / PlayerBankFileName,
                            GbkBank({"哪种宠物可以在水下呼吸'海龟", "没有撇号的一行", "初始主城的名称是什么'星落城",
                                     tooLong + "'答案", "两个'撇号'的行", "一年有几个月份'12个",
                                     // blanks only: nothing drawn, nothing the quiz could ever find
                                     "   '答案", "问题是什么'  "}));
    LoadOnWorker(folders.settings.string());
    ASSERT_EQ(BankLoadedFlag.load(), 1);
    EXPECT_EQ(log.count("题库第2行格式不对 已跳过"), 1);
    EXPECT_EQ(log.count("题库第4行格式不对 已跳过"), 1);
    EXPECT_EQ(log.count("题库第5行格式不对 已跳过"), 1);
    EXPECT_EQ(log.count("题库第7行格式不对 已跳过"), 1);
    EXPECT_EQ(log.count("题库第8行格式不对 已跳过"), 1);
    // Only the five bad lines are named, each of them once.
    EXPECT_EQ(log.countStartingWith("题库第"), 5);
    EXPECT_EQ(log.count("使用玩家题库 共加载3行"), 1);
    EXPECT_EQ(QuestionTexts[1], "哪种宠物可以在水下呼吸");
    EXPECT_EQ(AnswerTexts[1], "海龟");
    EXPECT_EQ(QuestionTexts[2], "初始主城的名称是什么");
    EXPECT_EQ(AnswerTexts[2], "星落城");
    EXPECT_EQ(QuestionTexts[3], "一年有几个月份");
    EXPECT_EQ(AnswerTexts[3], "12个");
    // Slot 4 stays empty, which shows that skipped lines take no slot.
    EXPECT_TRUE(QuestionTexts[4].empty());
    EXPECT_TRUE(QuestionTemplates[4].empty());
    EXPECT_FALSE(std::filesystem::exists(TempBankFile()));
}

TEST_F(QuestionBankLoad, PlayerBankSavedAsUtf8IsTurnedIntoGbk) {
    // Runs once without and once with the UTF-8 byte-order mark; both are detected and converted,
    // and the mark never reaches the first question.
    for (const std::string mark : {"", "\xEF\xBB\xBF"}) {
        SCOPED_TRACE(mark.empty() ? "without byte-order mark" : "with byte-order mark");
        // Reset between rounds, since a bank that is already loaded is not loaded again.
        ResetQuestionBank();
        log.texts.clear();
        quiz_fixture::WriteFile(folders.settings / PlayerBankFileName,
                                mark + "哪种宠物可以在水下呼吸'海龟\r\n初始主城的名称是什么'星落城\r\n");
        LoadOnWorker(folders.settings.string());
        ASSERT_EQ(BankLoadedFlag.load(), 1);
        EXPECT_EQ(log.count("题库.txt是UTF-8编码 已转为GBK"), 1);
        EXPECT_EQ(log.count("使用玩家题库 共加载2行"), 1);
        EXPECT_EQ(QuestionTexts[1], "哪种宠物可以在水下呼吸");
        EXPECT_EQ(AnswerTexts[2], "星落城");
    }
}

TEST_F(QuestionBankLoad, PlayerBankLoadsAtMost700Lines) {
    std::vector<std::string> lines;
    for (int i = 1; i <= 703; ++i) lines.push_back("第" + std::to_string(i) + "题'" + std::to_string(i));
    quiz_fixture::WriteFile(folders.settings / PlayerBankFileName, GbkBank(lines));
    LoadOnWorker(folders.settings.string());
    ASSERT_EQ(BankLoadedFlag.load(), 1);
    EXPECT_EQ(QuestionTexts[700], "第700题");
    EXPECT_EQ(AnswerTexts[700], "700");
    EXPECT_EQ(log.count("题库超过700行 从第701行起未加载"), 1);
    EXPECT_EQ(log.count("使用玩家题库 共加载700行"), 1);
}

TEST_F(QuestionBankLoad, PlayerBankWithoutAUsableLineIsAFailure) {
    // The first line fails the GBK check and the second has no apostrophe; with no usable line at
    // all the load counts as failed and the quiz button stays untouched.
    quiz_fixture::WriteFile(folders.settings / PlayerBankFileName, "\xFF\xFF'x\r\nnothing\r\n");
    LoadOnWorker(folders.settings.string());
    EXPECT_EQ(BankLoadedFlag.load(), 0);
    EXPECT_EQ(log.count("读取题库失败 结束执行"), 1);
    EXPECT_EQ(log.count("加载题库 已经完成 答题会非常快"), 0);
    EXPECT_EQ(controls.quizButton, -1);
}

TEST_F(QuestionBankLoad, ALoadedBankIsNotLoadedAgain) {
    LoadOnWorker("");
    ASSERT_EQ(BankLoadedFlag.load(), 1);
    const size_t linesAfterFirst = log.all().size();
    quiz_fixture::WriteFile(folders.settings / PlayerBankFileName, GbkBank({"问题问题问题'答案"}));
    // The second call finds the bank already loaded, so it logs nothing and slot 1 keeps the
    // stored bank's first answer instead of the player bank's.
    LoadOnWorker(folders.settings.string());
    EXPECT_EQ(log.all().size(), linesAfterFirst);
    EXPECT_EQ(AnswerTexts[1], StoredBankLinesUtf8()[0].substr(StoredBankLinesUtf8()[0].find('\'') + 1));
}

TEST(BankLineFormat, EveryRuleOfALine) {
    struct Case {
        std::string line;
        BankLineProblem problem;
    } cases[] = {
        {"\xCB\xAE\xB5\xC4\xBB\xAF\xD1\xA7\xCA\xBD\xCA\xC7'H2O", BankLineProblem::None},
        {"", BankLineProblem::Empty},
        {"question answer", BankLineProblem::NoApostrophe},
        {"a'b'c", BankLineProblem::SeveralApostrophes},
        {"'answer", BankLineProblem::QuestionEmpty},
        {"question'", BankLineProblem::AnswerEmpty},
        {std::string(36, 'q') + "'a", BankLineProblem::None},
        {std::string(37, 'q') + "'a", BankLineProblem::QuestionTooLong},
        {"q'" + std::string(26, 'a'), BankLineProblem::None},
        {"q'" + std::string(27, 'a'), BankLineProblem::AnswerTooLong},
        {"q\xCB'a", BankLineProblem::NotGbk},          // a lead byte whose trail would be the apostrophe
        {"q\xCB", BankLineProblem::NotGbk},            // cut after a lead byte
        {"q'a\r", BankLineProblem::NotGbk},            // a stray CR
        {"q\x80'a", BankLineProblem::NotGbk},
    };
    for (const Case& c : cases) {
        BankLine parts;
        EXPECT_EQ(CheckBankLine(c.line, parts), c.problem) << c.line;
    }
    BankLine parts;
    // On success parts receives the bytes on each side of the apostrophe, unchanged.
    ASSERT_EQ(CheckBankLine("\xCB\xAE'\xD1\xA7", parts), BankLineProblem::None);
    EXPECT_EQ(parts.question, "\xCB\xAE");
    EXPECT_EQ(parts.answer, "\xD1\xA7");
}

TEST(BankLineFormat, LinesSplitAtLineEnds) {
    // CR LF and bare LF both end a line, and an empty line in between is kept; a final line end
    // adds no empty last line, and empty input gives no lines.
    EXPECT_EQ(SplitBankLines("a'1\r\nb'2\r\n"), (std::vector<std::string_view>{"a'1", "b'2"}));
    EXPECT_EQ(SplitBankLines("a'1\nb'2"), (std::vector<std::string_view>{"a'1", "b'2"}));
    EXPECT_EQ(SplitBankLines("a'1\r\n\r\nb'2\r\n"), (std::vector<std::string_view>{"a'1", "", "b'2"}));
    EXPECT_TRUE(SplitBankLines("").empty());
}

TEST(BankProgress, ValueIsTheSlotOverSixtyTimesTen) {
    struct Case {
        int slot;
        const char* value;
    } cases[] = {{1, "0.2"}, {60, "10"}, {119, "19.8"}, {650, "108.3"}, {700, "116.7"}};
    // Slot times ten over sixty, rounded to one decimal with a trailing .0 dropped: 60 gives 10,
    // 119 gives 19.83 and so 19.8, 700 gives 116.67 and so 116.7.
    for (const Case& c : cases) EXPECT_EQ(BankProgressValue(c.slot), c.value) << c.slot;
}

TEST(BankLineFormat, Utf8IsToldFromGbk) {
    // Only text with a complete multi-byte UTF-8 sequence counts: pure ASCII, GBK bytes and a cut
    // sequence all count as not UTF-8.
    EXPECT_TRUE(LooksLikeUtf8("星落城'x"));
    EXPECT_FALSE(LooksLikeUtf8(platform::Utf8ToGbk("初始主城的名称是什么'星落城")));
    EXPECT_FALSE(LooksLikeUtf8("plain ascii'only"));  // nothing to convert
    EXPECT_FALSE(LooksLikeUtf8("\xE6\x98"));          // cut sequence
}
