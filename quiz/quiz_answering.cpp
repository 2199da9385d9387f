#include "quiz/quiz_answering.h"

#include "engine/activity_log.h"
#include "engine/capture.h"
#include "engine/click_helpers.h"
#include "engine/game_globals.h"
#include "engine/pictures.h"
#include "engine/recognition_pictures.h"
#include "engine/recognition_trace.h"
#include "engine/run_tally.h"
#include "engine/text_search.h"
#include "quiz/question_bank.h"

namespace {

constexpr int QuestionChecks = 100;

bool QuestionShown(const PixelImage& picture, int slot, const QuizLayout& at) {
    Point found;
    return FindTemplateInPicture(picture, QuestionTemplates[size_t(slot)], -1, at.question, TopDown, found);
}

bool FindQuizLabel(Point& label) {
    return FindTextInSnapshot(GameRect.get(), QuizLabel, false, QuizLabelSize, label, NoAction, 0, 0);
}

// The answer was double-clicked at `choice`: wait for the question to change, clicking K and the
// answer again while it stays (unless the player only wants the answer reported).
bool WaitAfterAnswer(int slot, const QuizLayout& at, Point choice) {
    for (int check = 0; check < QuestionChecks; ++check) {
        PixelImage picture = CaptureGameWindow();
        Delay(200);
        if (QuestionShown(picture, slot, at)) {
            if (!ReportOnlyFlag.load()) {
                ClickAt(at.extra, 100, 0, 0);
                Delay(100);
                ClickAt(choice, 100, 0, 0);
                Delay(100);
            }
            continue;
        }
        Delay(500);
        picture = CaptureGameWindow();
        if (!QuestionShown(picture, slot, at)) {
            AppendLog("执行下一题");
            return true;
        }
    }
    return false;
}

// The answer is not among the choices: the player answers by hand meanwhile.
bool WaitForHandAnswer(int slot, const QuizLayout& at) {
    for (int check = 0; check < QuestionChecks; ++check) {
        Delay(600);
        const PixelImage picture = CaptureGameWindow();
        if (!QuestionShown(picture, slot, at)) {
            AppendLog("执行下一题");
            Delay(1000);
            return true;
        }
    }
    return false;
}

void AnswerKnownQuestion(int slot, const QuizLayout& at) {
    const std::string& answer = AnswerTexts[size_t(slot)];
    AppendLog("本题答案为:" + answer);
    SnapshotGameWindow();
    Point choice;
    const bool onScreen = FindTextInSnapshot(at.answers, answer, false, QuizAnswerSize, choice, DoubleClickFound, 0, 0);
    bool movedOn;
    if (onScreen) {
        CountInRun(Tally::QuizAnswer);
        movedOn = WaitAfterAnswer(slot, at, choice);
    } else {
        AppendLog("未找到答案：\r\n" + answer + MissPicture());
        movedOn = WaitForHandAnswer(slot, at);
    }
    if (!movedOn) AppendLog("发现答题如有问题 请联系我啊" + answer);
}

// Lists every bank question whose answer is one of the choices, for the player to pick from.
// Never clicks.
void ReverseInference(const PixelImage& picture, const QuizLayout& at) {
    AppendLog("题目未找到 进入逆向推理");
    for (const size_t number : FindIndexedTemplates(picture, AnswerIndex, at.answers, false)) {
        const size_t l = number + 1;  // in slot order
        AppendLog("题目<<" + QuestionTexts[l] + ">>答案为:" + AnswerTexts[l]);
    }
    AppendLog("逆向推理完毕执行下一题");
    Delay(7000);
    Delay(1000);
}

}  // namespace

int RecogniseQuestion(const PixelImage& picture, const QuizLayout& at) {
    // Every stored question at once: the first slot in bank order whose question is shown.
    const std::vector<size_t> first = FindIndexedTemplates(picture, QuestionIndex, at.question, true);
    return first.empty() ? 0 : int(first[0]) + 1;
}

QuizLayout QuizLayoutAt(Point t) {
    return {t, {t.x - 30, t.y, 320, 45}, {t.x - 12, t.y + 60, 190, 100}, {t.x + 30, t.y + 250}};
}

RunThread StartAnswerQuiz() { return StartRunThread(AnswerQuiz); }

void AnswerQuiz() {
    AppendLog("请勿移动答题卡 为节省效率 不会去计算..");
    if (BankLoadedFlag.load() == 0) {
        AppendLog("请先加载题库才能使用");
        return;
    }
    SnapshotGameWindow();
    Point label;
    if (!FindQuizLabel(label)) {
        AppendLog("答题窗口需请手动打开 结束执行" + MissPicture());
        return;
    }
    for (int n = 1; n <= QuizQuestionCount; ++n) {
        AppendLog("当前处理第" + std::to_string(n) + "题");
        AnswerOneQuestion();
    }
}

void AnswerOneQuestion() {
    // One picture for the whole recognition: up to 700 templates compared in it. It is also the
    // Snapshot the label is looked for in: the window is captured once, not twice in a row.
    const PixelImage picture = CaptureGameWindow();
    SetSnapshot(picture);
    Point label;
    if (!FindQuizLabel(label)) {
        AppendLog("答题窗口需请手动打开 结束执行" + MissPicture());
        return;
    }
    const QuizLayout at = QuizLayoutAt(label);
    const int slot = RecogniseQuestion(picture, at);
    if (slot == 0) {
        ReverseInference(picture, at);
        return;
    }
    AnswerKnownQuestion(slot, at);
}

PixelImage CaptureGameWindow() {
    Rect whole{};
    Capture capture = CaptureArea(GameWindow.load(), whole, true, true);
    PixelImage picture;
    bool read = false;
    for (int attempt = 0; capture && attempt < 3 && !read; ++attempt) {
        if (attempt > 0) Delay(100);
        read = ReadPixels(capture, picture);
    }
    ReleaseCapture(capture);
    if (!read) picture = {};
    return picture;
}

bool FindTextInSnapshot(Rect area, const std::string& text, bool underline, int size, Point& at, int action, int dx,
                        int dy) {
    at = {};
    const int height = -(size == 0 ? QuizAnswerSize : (size < 0 ? -size : size));
    const TextTemplate tmpl = MakeTextTemplate(text, GameFontFace, height, false, false, underline);
    SearchTrace trace(text, tmpl, {height, false, underline, TopDown}, area, at);
    if (!trace.Result(FindTemplateInPicture(*SnapshotPicture(), tmpl, -1, area, TopDown, at))) return false;
    if (action == ClickFound) ClickAt(at, 100, dx, dy);
    if (action == DoubleClickFound) DoubleClickAt(at, 100, dx, dy);
    return true;
}
