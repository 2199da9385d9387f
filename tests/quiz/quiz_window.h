// A quiz window painted by the test: the label "当前题目" (14 px), the question (14 px) below it,
// four choices (12 px) and a "确定" button at the point K. A double-click on a choice answers with
// it; a click selects a choice and a click on "确定" answers with the selection. Any answer, or the
// time-out when one is set, brings the next question; after the last one the window shows no
// question and no label. Faults on request: double-clicks or every click lost.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "engine/game_globals.h"
#include "platform/messages.h"
#include "platform/sim/sim_desktop.h"
#include "quiz/quiz_answering.h"
#include "quiz_fixture.h"

namespace quiz_fixture {

struct QuizItem {
    std::string question;              // as shown
    std::vector<std::string> choices;  // up to four
    int right = 0;
};

class QuizWindow {
public:
    static constexpr int Width = 1000;
    static constexpr int Height = 700;
    static constexpr int LabelX = 300;  // top-left of the label's drawing
    static constexpr int LabelY = 150;

    sim::SimDesktop desktop{1920, 1080, 32};
    sim::DesktopScope scope{desktop};
    platform::WindowHandle window = 0;

    // Settings of the game; change before the quiz starts.
    int timeoutMs = 0;  // 0: a question waits for its answer forever
    bool loseDoubleClicks = false;
    bool loseAllClicks = false;
    bool open = true;

    explicit QuizWindow(std::vector<QuizItem> items) : items_(std::move(items)) {
        sim::WindowSpec shape;
        shape.className = "GameWindow";
        shape.rect = {50, 50, Width, Height};
        window = desktop.AddWindow(shape);
        desktop.SetPainter(window, [this](PixelImage& client) { Paint(client); });
        desktop.SetMessageHandler(window, [this](uint32_t m, uintptr_t, intptr_t l) { Handle(m, msg::MouseX(l), msg::MouseY(l)); });
        GameWindow.store(window);
        GameRect.set({1, 1, Width, Height});
    }
    ~QuizWindow() {
        GameWindow.store(0);
        GameRect.set({});
    }

    // The choice given for each question so far (-1: the time ran out).
    std::vector<int> Answers() {
        std::lock_guard<std::mutex> hold(lock_);
        Advance();
        return answers_;
    }
    std::vector<sim::PostedMessage> Messages(uint32_t message) {
        std::vector<sim::PostedMessage> out;
        for (const sim::PostedMessage& m : desktop.Messages(window))
            if (m.message == message) out.push_back(m);
        return out;
    }
    int MouseMessages() {
        int n = 0;
        for (const sim::PostedMessage& m : desktop.Messages(window)) n += m.message >= msg::MouseMove && m.message <= msg::MiddleDoubleClick;
        return n;
    }
    // Where the test expects the quiz to click: the centre of choice i's row, and K's button.
    static bool InChoice(int x, int y, int i) {
        return x >= LabelX + 20 && x < LabelX + 208 && y >= ChoiceY(i) - 4 && y < ChoiceY(i) + 16;
    }
    static bool InConfirm(int x, int y) { return x >= LabelX + 40 && x < LabelX + 110 && y >= LabelY + 246 && y < LabelY + 272; }
    // Told of every button release and double-click on an open question, before faults and effects.
    std::function<void(int x, int y)> onClick;

private:
    static int ChoiceY(int i) { return LabelY + 72 + 22 * i; }

    void Advance() {
        const int64_t now = platform::MonotonicMs();
        if (!started_) {
            started_ = true;
            shownAt_ = now;
        }
        while (timeoutMs > 0 && current_ < int(items_.size()) && now - shownAt_ >= timeoutMs) {
            answers_.push_back(-1);
            Next(shownAt_ + timeoutMs);
        }
    }
    void Next(int64_t at) {
        ++current_;
        selected_ = -1;
        shownAt_ = at;
    }
    void Answer(int choice) {
        answers_.push_back(choice);
        Next(platform::MonotonicMs());
    }

    void Paint(PixelImage& client) {
        std::lock_guard<std::mutex> hold(lock_);
        Advance();
        for (uint32_t& p : client.pixels) p = 0x203040;
        if (!open || current_ >= int(items_.size())) return;
        const QuizItem& item = items_[size_t(current_)];
        DrawText(client, LabelX, LabelY, "当前题目", -14, 0xF8E080);
        DrawText(client, LabelX + 6, LabelY + 22, item.question, -14, 0xF8F8F8);
        for (size_t i = 0; i < item.choices.size(); ++i) {
            if (int(i) == selected_)
                for (int y = ChoiceY(int(i)) - 2; y < ChoiceY(int(i)) + 15; ++y)
                    for (int x = LabelX + 20; x < LabelX + 200; ++x) client.at(x, y) = 0x305878;
            DrawText(client, LabelX + 24, ChoiceY(int(i)), item.choices[i], -12, 0xE8F0F8);
        }
        for (int y = LabelY + 246; y < LabelY + 272; ++y)
            for (int x = LabelX + 40; x < LabelX + 110; ++x) client.at(x, y) = 0x3070A0;
        DrawText(client, LabelX + 60, LabelY + 251, "确定", -12, 0xF8F8F8);
    }

    void Handle(uint32_t message, int x, int y) {
        std::function<void(int, int)> notify;
        {
            std::lock_guard<std::mutex> hold(lock_);
            Advance();
            if (!open || current_ >= int(items_.size())) return;
            if (message != msg::LeftUp && message != msg::LeftDoubleClick) return;
            notify = onClick;
        }
        if (notify) notify(x, y);
        std::lock_guard<std::mutex> hold(lock_);
        if (loseAllClicks || (message == msg::LeftDoubleClick && loseDoubleClicks)) return;
        if (current_ >= int(items_.size())) return;
        const QuizItem& item = items_[size_t(current_)];
        for (int i = 0; i < int(item.choices.size()); ++i)
            if (InChoice(x, y, i)) {
                if (message == msg::LeftDoubleClick)
                    Answer(i);
                else
                    selected_ = i;
                return;
            }
        if (message == msg::LeftUp && InConfirm(x, y) && selected_ >= 0) Answer(selected_);
    }

    std::mutex lock_;
    std::vector<QuizItem> items_;
    int current_ = 0;
    int selected_ = -1;
    bool started_ = false;
    int64_t shownAt_ = 0;
    std::vector<int> answers_;
};

}  // namespace quiz_fixture
