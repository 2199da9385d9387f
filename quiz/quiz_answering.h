// Answering the game's quiz window from the question bank by picture matching alone: the question
// on screen is recognised by searching every stored question's template in one picture of the
// window, and the stored answer is searched among the choices and double-clicked.
#pragma once

#include <atomic>
#include <string>

#include "engine/run_control.h"
#include "gamewindow/settings_globals.h"  // ReportOnlyFlag, the check box `选择框1` "只报题目不点击答案"
#include "platform/types.h"

inline constexpr int QuizQuestionCount = 65;
inline constexpr const char* QuizLabel = "当前题目";
inline constexpr int QuizLabelSize = 14;
inline constexpr int QuizAnswerSize = 12;

// Everything of one question is placed from the point T where the label "当前题目" was found.
struct QuizLayout {
    Point label;     // T
    Rect question;   // Q = {T.x - 30, T.y, 320, 45}
    Rect answers;    // A = {T.x - 12, T.y + 60, 190, 100}
    Point extra;     // K = (T.x + 30, T.y + 250), clicked before the answer when it has to be clicked again
};
QuizLayout QuizLayoutAt(Point label);

// The first bank slot whose question template is found in the question area of the picture, or
// 0. Empty slots never match.
int RecogniseQuestion(const PixelImage& picture, const QuizLayout& at);

// The quiz button's handler: AnswerQuiz on a thread of its own (stopped through Delay).
RunThread StartAnswerQuiz();
// The whole quiz: up to 65 questions, or nothing when the bank is not loaded or the quiz window
// is not open.
void AnswerQuiz();
// One question: recognise it, double-click its answer and wait for the next question, or list
// the bank questions whose answers are among the choices when it is not in the bank.
void AnswerOneQuestion();

// The whole client area of the game window, read up to three times 100 ms apart; an empty
// picture when it could not be read.
PixelImage CaptureGameWindow();

// Draws `text` in "宋体" at `size` pixels (0: 12), normal weight, and searches it in Snapshot
// within `area` (empty: the whole client area). On success `at` is the text's centre and
// action 1 clicks it, action 2 double-clicks it (offset by dx, dy); action 0 does nothing.
enum SnapshotAction : int { NoAction = 0, ClickFound = 1, DoubleClickFound = 2 };
bool FindTextInSnapshot(Rect area, const std::string& text, bool underline, int size, Point& at, int action, int dx,
                        int dy);
