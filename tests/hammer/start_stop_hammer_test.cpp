// Starting and stopping a run against the simulated game, over and over, at random moments: the
// dispatcher with many activities ticked and the loop on, the auto-shout worker, the timed-events
// watcher, and now and then the question bank's load or the quiz beside them. After every stop:
// each thread has ended within a bound, no lock is left held, no mouse button or key is left down
// in the game, and the next start plays again.
//
// QUILLET_HAMMER_ROUNDS (default 20) and QUILLET_HAMMER_SEED (default: a new one, printed) choose
// the rounds, QUILLET_HAMMER_LONGEST_MS (default 600000) the longest game time before a stop; QUILLET_SIM_CLOCK=concurrent lets the threads really overlap (the ThreadSanitizer
// run), so that a stop also lands in the middle of searches and clicks, not only in waits.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "app/core/control_panel.h"
#include "app/core/installed_routines.h"
#include "engine/activity_log.h"
#include "engine/capture.h"
#include "engine/game_globals.h"
#include "engine/run_control.h"
#include "gamewindow/settings_globals.h"
#include "platform/messages.h"
#include "platform/sim/dialogs.h"
#include "platform/sim/virtual_clock.h"
#include "quiz/question_bank.h"
#include "run/button_runs.h"
#include "run/controls.h"
#include "run/routines.h"
#include "run/run_controller.h"
#include "run/run_fixture.h"
#include "sim/game_fixture.h"
#include "sim/scenarios.h"
#include "sim/trade.h"

namespace {

// After a stop every thread reaches its next wait at once; the bound leaves room for a wait that
// is not a Delay (a sent message's time-out, a thread waiting for the one before it).
constexpr int64_t StopBoundMs = 5000;
// A hang: neither a round ended nor the game's clock moved for this long in real time (a slow
// sanitizer build plays slowly, but its clock keeps moving).
constexpr int HangSeconds = 120;

const char* const TickedBoxes[] = {
    "选择框_循环执行", "选择框_立即护送", "选择框_宠物天堂", "选择框_跑商",     "选择框_每日珍品",
    "选择框_每日屠魔", "选择框_每日进修", "选择框_每日循环", "选择框_每日公会", "选择框_每周循环",
    "选择框_每日悬赏", "选择框_经验副本", "选择框_金钱宝库", "选择框_冰寒绝境普", "选择框_连斩之王",
    "选择框_自动喊话", "选择框_世界boss1", "选择框_护送仙女",
};

int64_t EnvNumber(const char* name, int64_t otherwise) {
    const char* text = std::getenv(name);
    return text && *text ? std::strtoll(text, nullptr, 10) : otherwise;
}

// A new day in the game: the dailies, escorts and trade runs to do again.
void NewDay(sim::GameState& s) {
    for (const char* tag : {"珍", "屠", "修", "公", "护", "悬"}) sim::SetDailyDone(s, tag, 0);
    for (sim::PanelEntry& e : s.dungeons) e.done = 0;
    s.escort.refreshItems = 3;
    s.escort.rolls = {1, 2, 3};
    sim::TradeDayDone(s, 0);
}

// The game's view of the mouse buttons and keys, kept from the messages it was posted.
struct HeldInGame {
    std::array<bool, 3> buttons{};  // left, right, middle
    std::array<bool, 256> keys{};

    void See(const sim::PostedMessage& m) {
        switch (m.message) {
            case msg::LeftDown: case msg::LeftDoubleClick: buttons[0] = true; break;
            case msg::LeftUp: buttons[0] = false; break;
            case msg::RightDown: case msg::RightDoubleClick: buttons[1] = true; break;
            case msg::RightUp: buttons[1] = false; break;
            case msg::MiddleDown: case msg::MiddleDoubleClick: buttons[2] = true; break;
            case msg::MiddleUp: buttons[2] = false; break;
            case msg::KeyDown: case msg::SysKeyDown: keys[m.wParam & 0xFF] = true; break;
            case msg::KeyUp: case msg::SysKeyUp: keys[m.wParam & 0xFF] = false; break;
            default: break;
        }
    }
    std::string Down() const {
        std::string out;
        const char* names[] = {"left button", "right button", "middle button"};
        for (int b = 0; b < 3; ++b)
            if (buttons[size_t(b)]) out += std::string(out.empty() ? "" : ", ") + names[b];
        for (int k = 0; k < 256; ++k)
            if (keys[size_t(k)]) out += (out.empty() ? "key " : ", key ") + std::to_string(k);
        return out;
    }
};

struct Figures {
    int rounds = 0;
    int hangs = 0;
    int heldInput = 0;
    int heldLocks = 0;
    int failedStarts = 0;
    int64_t longestStopMs = 0;
    int bankLoadsStopped = 0;
    int quizzesStopped = 0;
    std::set<std::string> lastLines;  // what the log said last before each stop
};

struct StartStopHammer : ::testing::Test {
    GameOnDesktop g;
    std::string folder;
    std::mutex logLock;
    std::string lastLine;
    std::atomic<int> runStarts{0};  // the dispatcher's first line, once per start

    void SetUp() override {
        ResetActivityLog();
        sim::ResetDialogs();
        folder = testing_support::FreshFolder("hammer");
        std::filesystem::create_directories(folder + "/program");
        std::filesystem::create_directories(folder + "/appdata");
        sim::SetProgramFolder(folder + "/program");
        sim::SetAppDataFolder(folder + "/appdata");
        GameWindow = g.window();
        GameRect.set({0, 0, 1000, 600});
        g.Change([](sim::GameState& s) {
            sim::MorningOfTheDay(s);
            s.level = 80;
            NewDay(s);
        });
        CreateControlPanel();
        InstallRoutines();
        for (const std::string& name : ControlNames())
            if (ControlStateOf(name).kind == ControlKind::CheckBox) SetTicked(name, false);
        for (const char* box : TickedBoxes) SetTicked(box, true);
        SetActivityLogListener([this](LogChange change, const std::string& line) {
            if (change != LogChange::LineAdded) return;
            if (line.find("提示奖励代码段设置开关:") != std::string::npos) ++runStarts;
            if (std::getenv("QUILLET_HAMMER_LOG")) std::printf("%lld %s\n", (long long)platform::MonotonicMs(), line.c_str());
            std::lock_guard<std::mutex> hold(logLock);
            lastLine = line.substr(std::min(line.find(']') + 1, line.size()));
        });
        ResetQuestionBank();
        LoadQuestionBank("");
    }

    void TearDown() override {
        StopButtonRoutines();
        StopEveryRunThread(StopBoundMs);
        SetActivityLogListener(nullptr);
        ResetActivityLog();
        SetBankLoadControls({});
        ResetQuestionBank();
        ClearControls();
        Routines() = UnavailableRoutines();
        GameWindow = 0;
        GameRect.set({});
        sim::ResetDialogs();
        std::filesystem::remove_all(folder);
    }

    std::string LastLine() {
        std::lock_guard<std::mutex> hold(logLock);
        return lastLine;
    }

    // Bank questions as the game asks them, each answer among three others.
    std::vector<sim::QuizQuestion> QuizQuestions() {
        return sim::QuizQuestionsFromBank(QuestionTexts, AnswerTexts, 1, 30, [](int k) { return k % 4; });
    }

    // Names of the threads still running.
    std::string StillRunning() {
        std::string out;
        auto add = [&](bool running, const char* name) {
            if (running) out += std::string(out.empty() ? "" : ", ") + name;
        };
        add(IsRunThreadRunning(DispatcherThread.get()), "dispatcher");
        add(IsRunThreadRunning(ShoutThread.get()), "auto-shout");
        add(IsRunThreadRunning(BossThread.get()), "timed-events watcher");
        add(ButtonRoutineRunning("无延时加载"), "question bank load");
        add(ButtonRoutineRunning("答题"), "quiz");
        return out;
    }

    // Where input was left down: the game's own keyboard, and the messages it was posted.
    std::string InputLeftDown(HeldInGame& held) {
        for (const sim::PostedMessage& m : g.desktop.Messages(g.window())) held.See(m);
        g.desktop.ClearMessages(g.window());
        std::string down = held.Down();
        g.Change([&](sim::GameState& s) {
            for (int k = 0; k < 256; ++k)
                if (s.keyboard.down[size_t(k)]) down += " game keyboard " + std::to_string(k);
            s.events.clear();  // the rounds' events are not looked at: keep the game small
        });
        // Threads joined to the game's input must have parted again, their keyboard state clear.
        std::map<std::pair<uint64_t, uint64_t>, int> joins;
        std::map<uint64_t, bool> modifierDown;
        for (const sim::SimDesktop::InputStateChange& c : g.desktop.InputStateChanges()) {
            using Kind = sim::SimDesktop::InputStateChange::Kind;
            if (c.kind == Kind::Join) ++joins[{c.thread, c.withThread}];
            if (c.kind == Kind::Unjoin) --joins[{c.thread, c.withThread}];
            if (c.kind == Kind::Keyboard) {
                bool any = false;  // Num Lock (0x90) stays on by design
                for (size_t k = 0; k < c.keyboard.size(); ++k) any = any || (k != 0x90 && (c.keyboard[k] & 0x80));
                modifierDown[c.thread] = any;
            }
        }
        g.desktop.ClearInputStateChanges();
        for (const auto& [pair, count] : joins)
            if (count != 0) down += " input still joined";
        for (const auto& [thread, any] : modifierDown)
            if (any) down += " keyboard state left down";
        return down;
    }
};

}  // namespace

TEST_F(StartStopHammer, EveryStopEndsEveryThreadAndLeavesNothingHeld) {
    const int rounds = int(EnvNumber("QUILLET_HAMMER_ROUNDS", 20));
    const int64_t longest = std::max<int64_t>(1, EnvNumber("QUILLET_HAMMER_LONGEST_MS", 600'000));
    const uint64_t seed = uint64_t(EnvNumber("QUILLET_HAMMER_SEED", int64_t(std::random_device{}() & 0x7fffffff)));
    std::printf("start/stop hammer: %d rounds, seed %llu, %s clock\n", rounds, (unsigned long long)seed,
                sim::IsConcurrent() ? "concurrent" : sim::IsRealTime() ? "real-time" : "one-at-a-time");
    std::mt19937_64 random(seed);
    const std::vector<sim::QuizQuestion> questions = QuizQuestions();
    ASSERT_EQ(BankLoadedFlag.load(), 1);

    // Outside the virtual schedule: a round that never ends fails the test instead of hanging it.
    std::atomic<int> progress{0};
    std::atomic<bool> finished{false};
    std::thread watchdog([&] {
        int seen = -1;
        int64_t clockSeen = -1;
        auto since = std::chrono::steady_clock::now();
        while (!finished) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            if (progress != seen || platform::MonotonicMs() != clockSeen) {
                seen = progress;
                clockSeen = platform::MonotonicMs();
                since = std::chrono::steady_clock::now();
            } else if (std::chrono::steady_clock::now() - since > std::chrono::seconds(HangSeconds)) {
                std::fprintf(stderr, "start/stop hammer: round %d hung (seed %llu)\n", seen / 2 + 1,
                             (unsigned long long)seed);
                std::_Exit(1);
            }
        }
    });

    Figures f;
    HeldInGame held;
    platform::SleepMs(0);  // take part in the virtual schedule
    const auto realStart = std::chrono::steady_clock::now();
    for (int round = 1; round <= rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round) + ", seed " + std::to_string(seed));
        if (round % 25 == 0) g.Change(NewDay);
        // Now and then the player loads the bank again, or answers a quiz, beside the run.
        const int side = int(random() % 8);
        if (side == 0) {
            ResetQuestionBank();
            SetControlEnabled("无延时加载", true);
            ClickControl("无延时加载");
        } else if (side == 1) {
            g.Change([&](sim::GameState& s) { sim::OpenQuiz(s, questions); });
            ClickControl("答题");
        }
        const int startsBefore = runStarts.load();
        ClickControl("按钮_开始挂机");
        ASSERT_EQ(ControlText("按钮_开始挂机"), StopCaption);

        // Stops in the first seconds catch the start-up, later ones the activities; on the
        // routines' own round steps the stop meets a thread that wakes at that very moment.
        const int scale = int(random() % 4);
        const int64_t upTo = std::min(longest, int64_t(scale == 0 ? 200 : scale == 1 ? 5'000 : scale == 2 ? 60'000 : 600'000));
        int64_t delay = int64_t(random() % uint64_t(upTo));
        if (random() % 2) delay -= delay % 100;
        if (std::getenv("QUILLET_HAMMER_VERBOSE"))
            std::fprintf(stderr, "round %d: %s, stop after %lld ms\n", round, side == 0 ? "bank load" : side == 1 ? "quiz" : "run",
                         (long long)delay);
        platform::SleepMs(int(delay));
        ++progress;

        const bool bankLoading = ButtonRoutineRunning("无延时加载");
        const bool quizRunning = ButtonRoutineRunning("答题");
        f.lastLines.insert(LastLine());
        ClickControl("按钮_开始挂机");
        ASSERT_EQ(ControlText("按钮_开始挂机"), StartCaption);

        const int64_t stoppedAt = platform::MonotonicMs();
        while (!StillRunning().empty() && platform::MonotonicMs() - stoppedAt < StopBoundMs) platform::SleepMs(10);
        const int64_t took = platform::MonotonicMs() - stoppedAt;
        f.longestStopMs = std::max(f.longestStopMs, took);
        const std::string running = StillRunning();
        if (!running.empty()) {
            ++f.hangs;
            ADD_FAILURE() << "still running " << StopBoundMs << " ms after the stop: " << running;
            break;  // the next round would meet the same threads
        }
        f.bankLoadsStopped += bankLoading;
        f.quizzesStopped += quizRunning;

        if (!CaptureLock().try_lock()) {
            ++f.heldLocks;
            ADD_FAILURE() << "the capture lock is left held";
            break;
        }
        CaptureLock().unlock();
        AppendLog("hammer round " + std::to_string(round));  // the log's own lock is free too

        const std::string down = InputLeftDown(held);
        if (!down.empty()) {
            ++f.heldInput;
            ADD_FAILURE() << "left down in the game: " << down << " (last line: " << LastLine() << ")";
            held = HeldInGame{};
        }
        // The start played: the dispatcher reached its first line (it logs before its first wait).
        if (runStarts.load() != startsBefore + 1) {
            ++f.failedStarts;
            ADD_FAILURE() << "the dispatcher did not start (" << runStarts.load() - startsBefore << " first lines)";
        }
        ++f.rounds;
        ++progress;
    }
    finished = true;
    watchdog.join();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - realStart).count();
    std::printf("start/stop hammer: %d rounds in %.1f s, %d hangs, %d held inputs, %d held locks, %d failed starts, "
                "longest stop %lld ms, %d bank loads and %d quizzes stopped, %zu different last lines\n",
                f.rounds, seconds, f.hangs, f.heldInput, f.heldLocks, f.failedStarts, (long long)f.longestStopMs,
                f.bankLoadsStopped, f.quizzesStopped, f.lastLines.size());
    if (std::getenv("QUILLET_HAMMER_VERBOSE"))
        for (const std::string& line : f.lastLines) std::printf("  last line before a stop: %s\n", line.c_str());
    EXPECT_EQ(f.rounds, rounds);
}
