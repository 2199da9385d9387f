#include "soak/soak_play.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <random>

#include <malloc.h>
#include <unistd.h>

#include "app/core/control_panel.h"
#include "app/core/installed_routines.h"
#include "app/core/log_file.h"
#include "engine/activity_log.h"
#include "engine/engine.h"
#include "engine/run_control.h"
#include "gamewindow/geometry_watch.h"
#include "gamewindow/window_globals.h"
#include "gamewindow/window_search.h"
#include "platform/sim/dialogs.h"
#include "platform/sim/sim_desktop.h"
#include "platform/sim/virtual_clock.h"
#include "quiz/question_bank.h"
#include "run/controls.h"
#include "run/routines.h"
#include "run/run_controller.h"
#include "run/task_dispatcher.h"
#include "sim/game.h"
#include "sim/game_browser.h"
#include "sim/interface.h"
#include "sim/scenarios.h"
#include "sim/story.h"
#include "sim/timed_events.h"
#include "sim/trade.h"
#include "sim/world_map.h"
#include "soak/soak_day.h"

namespace soak {

int Figures::ringsTotal() const {
    int n = 0;
    for (const auto& [name, count] : rings) n += count;
    return n;
}

namespace {

constexpr int TickMs = 500;                      // the control window's timer
constexpr int64_t HourMs = 3'600'000;
constexpr int64_t StuckMs = 30 * 60'000;         // no log line and no game change for this long
constexpr int64_t MinuteMs = 60'000;
// How long what the game offers stays to be taken: a chest window or a bag gift (the watcher
// leaves them while a dungeon runs), a map event (its hour), a quiz (the player closes it then).
constexpr int OfferMinutes = 30;
constexpr int MapEventMinutes = 60;
constexpr int QuizMinutes = 20;
constexpr const char* StartButton = "按钮_开始挂机";

// Every activity of the run, the loop and the timed events; the player's options stay as they are.
const char* const TickedBoxes[] = {
    "选择框_开启主线", "选择框_主线护送仙女", "选择框_每日珍品", "选择框_每日屠魔", "选择框_每日进修",
    "选择框_每日公会", "选择框_每周循环", "选择框_每日悬赏", "选择框_每日循环", "选择框_跑商",
    "选择框_立即护送", "选择框_宠物天堂", "选择框_圣光", "选择框_星耀", "选择框_护送仙女",
    "选择框_世界boss1", "选择框_世界boss2", "选择框_开启背包", "选择框_自动喊话", "选择框_一键占补",
    "选择框_循环执行",
};

std::string Clock() {
    const platform::LocalTime t = platform::LocalNow();
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", t.hour, t.minute);
    return text;
}

// A minute of the game's day as "hh:mm" (a day's end reads "24:00").
std::string MinuteClock(int minute) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", minute / 60, minute % 60);
    return text;
}

int64_t ResidentKb() {
    std::ifstream statm("/proc/self/statm");
    int64_t size = 0, resident = 0;
    statm >> size >> resident;
    return resident * 4;  // pages of 4 kB
}

// What the program holds allocated: a leak shows here. Resident memory also counts what the
// allocator keeps of freed blocks in each thread's arena, which grows for hours before it levels.
int64_t HeapInUseKb() {
    const struct mallinfo2 m = mallinfo2();
    return int64_t((m.uordblks + m.hblkhd) / 1024);
}

// The run's threads as the watchdog finds them.
std::string ThreadStates() {
    std::string out;
    const std::pair<const char*, Shared<RunThread>*> slots[] = {
        {"dispatcher", &DispatcherThread}, {"shout", &ShoutThread}, {"watcher", &BossThread}};
    for (const auto& [name, slot] : slots) {
        const RunThread t = slot->get();
        out += std::string(out.empty() ? "" : ", ") + name + (IsRunThreadRunning(t) ? " running" : " ended") +
               (IsRunThreadPaused(t) ? " paused" : "") + (IsRunThreadParked(t) ? " parked" : "");
    }
    return out;
}

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// The player's input echoed by the game: not a change of the game.
bool IsInputEcho(const std::string& what) {
    return StartsWith(what, "click ") || StartsWith(what, "lost click") || StartsWith(what, "key ") ||
           StartsWith(what, "frozen: click lost") || StartsWith(what, "said ");  // the auto-shout's chat
}

void CountEvent(const std::string& what, Figures& f) {
    if (StartsWith(what, "trade handed in ")) ++f.tradeRuns;
    else if (what == "quiz next question") ++f.quizAnswers;
    else if (StartsWith(what, "pet stage cleared ")) ++f.petStages;
    else if (StartsWith(what, "story step done ")) ++f.storySteps;
    else if (what == "joined world boss") ++f.bossesJoined;
    else if (StartsWith(what, "joined ")) ++f.mapEventsJoined;
    else if (what == "bag gift used") ++f.bagGiftsUsed;
    else if (what == "chest window closed") ++f.chestsClosed;
    else if (what == "notice closed") ++f.noticesClosed;
    else if (StartsWith(what, "said ")) ++f.shouts;
}

// The counts the panel shows, for what the events do not tell one by one.
struct PanelCounts {
    std::map<std::string, int> dailies;  // by entry name
    int dungeons = 0;
};

PanelCounts CountsOf(const sim::GameState& s) {
    PanelCounts c;
    for (const sim::PanelEntry& e : s.dailies) c.dailies[e.name] = e.done;
    for (const sim::PanelEntry& e : s.dungeons) c.dungeons += e.done;
    return c;
}

void AddPanelProgress(const PanelCounts& before, const PanelCounts& after, Figures& f) {
    for (const auto& [name, done] : after.dailies) {
        auto was = before.dailies.find(name);
        const int made = done - (was == before.dailies.end() ? 0 : was->second);
        if (made <= 0) continue;
        if (name == "每日护送") f.escorts += made;
        else f.rings[name] += made;
    }
    f.dungeons += std::max(0, after.dungeons - before.dungeons);
}

void Add(Figures& into, const Figures& f) {
    for (const auto& [name, count] : f.rings) into.rings[name] += count;
    into.escorts += f.escorts;
    into.tradeRuns += f.tradeRuns;
    into.dungeons += f.dungeons;
    into.quizAnswers += f.quizAnswers;
    into.petStages += f.petStages;
    into.storySteps += f.storySteps;
    into.bossesJoined += f.bossesJoined;
    into.mapEventsJoined += f.mapEventsJoined;
    into.bagGiftsUsed += f.bagGiftsUsed;
    into.chestsClosed += f.chestsClosed;
    into.noticesClosed += f.noticesClosed;
    into.shouts += f.shouts;
}

// The guild's chain is taken from its NPC: its quest waits in the tracker each day.
void GuildQuestInTracker(sim::GameState& s) {
    for (const sim::TrackedQuest& q : s.tracker)
        if (q.tag == "公") return;
    sim::TrackQuest(s, "公", "每日公会", 1, 10, sim::QuestStage::ToGiver);
}

// The game as the soak's character starts: the day's panel, the story a few quests before the
// level wall at 37 (so that pet paradise opens on the way), the game's ordinary calendar.
void StartingGame(sim::GameState& s, int lostClickPercent, uint32_t draw) {
    sim::StandardPanel(s);
    sim::StoryAt(s, 8);
    GuildQuestInTracker(s);
    sim::StandardCalendar(s);
    s.escort.refreshItems = 2;
    s.faults.lostClickPercent = lostClickPercent;
    s.faults.lostClickDraw = draw | 1u;
}

// Midnight: the daily counts start again (the weekly loop's does not), and so do the trade runs,
// today's dungeon runs and pet paradise's stages.
void NewGameDay(sim::GameState& s) {
    for (sim::PanelEntry& e : s.dailies)
        if (e.tag != "周") e.done = 0;
    for (sim::PanelEntry& e : s.dungeons) e.done = 0;
    s.trade.doneToday = 0;
    s.petParadise.cleared = {};
    s.escort.refreshItems = 2;
    GuildQuestInTracker(s);
}

// The quiz window as the game opens it at its quiz hours: questions of the bank, each answer
// among three others.
void OpenQuizFromBank(sim::GameState& s, std::mt19937_64& random) {
    const int first = 1 + int(random() % 10);
    sim::OpenQuiz(s, sim::QuizQuestionsFromBank(QuestionTexts, AnswerTexts, first, 20,
                                                [&](int) { return int(random() % 4); }));
}

// A fault and, for those that pass, when the game is back.
enum class FaultKind { WindowLost, BrowserClosed, Frozen, Notice, DisplayDepth };
const char* FaultName(FaultKind kind) {
    switch (kind) {
        case FaultKind::WindowLost: return "game window lost";
        case FaultKind::BrowserClosed: return "browser closed";
        case FaultKind::Frozen: return "game frozen";
        case FaultKind::Notice: return "notice";
        case FaultKind::DisplayDepth: return "display depth 16 bits";
    }
    return "";
}

struct PendingFault {
    FaultKind kind;
    int64_t at = 0;       // when it happens
    int64_t until = 0;    // when the game (or the display) is back
    int64_t playerAt = 0; // when the player, seeing the program's warning, gets the window again
    bool started = false;
    bool backAgain = false;
    bool playerActed = false;
};

class Soak {
public:
    explicit Soak(const Options& o) : options(o), random(o.seed) {}

    Result Run();

private:
    Options options;
    std::mt19937_64 random;
    Result result;
    sim::SimDesktop desktop{1920, 1080, 32};
    std::shared_ptr<sim::Game> game;
    sim::GameBrowser browser;
    std::string folder;

    std::ofstream eventFile;
    std::mutex logLock;
    int64_t logLines = 0;
    int64_t lastLogMs = 0;

    int64_t startMs = 0;
    int64_t lastChangeMs = 0;
    int64_t lastProgressLogged = 0;
    Figures day;
    PanelCounts panel;
    int64_t dayStartMs = 0;
    int dayStartMinute = 0;       // of the game's clock
    DayRecord record;             // of the day so far: the game as it found it, what the game offered
    std::vector<std::pair<int64_t, int64_t>> awayMs;  // the game lost, closed or frozen, until the player saw to it
    std::vector<PendingFault> faults;
    int64_t nextFaultAt = 0;
    int64_t warmRssAt = 0;
    int lastDay = -1;
    int quizHourDone = -1;
    // The quiz the game shows, as the player follows it.
    struct QuizShown {
        bool active = false;
        std::string clock;     // when it opened, "hh:mm"
        int64_t openedMs = 0;
        int presses = 0;       // of the quiz button
    } quiz;
    int64_t picturesTaken = 0;  // of the regular ones

    int64_t Now() const { return platform::MonotonicMs(); }
    int64_t Elapsed() const { return Now() - startMs; }
    // The nearest minute: the first tick after midnight ends its day at 24:00.
    int MinuteOfDay(int64_t ms) const { return dayStartMinute + int((ms - dayStartMs + MinuteMs / 2) / MinuteMs); }
    void StartDay();
    void NoteOffer(const sim::GameEvent& e, int64_t bossEndMs);
    void JudgeDay();
    bool Excused(int64_t now) const;

    void Prepare();
    void PressStart() { ClickControl(StartButton); }
    void RestartRun();
    void Tick();
    void Drain();
    void PlanFault();
    void DoFaults();
    void Watch();
    void DayChange();
    void EndDay();
    void CheckLogFile();
    void SaveGamePicture(const std::string& why);
    void OpenQuiz();
    void FollowQuiz();
    void Problem(const std::string& text) {
        result.problems.push_back(Clock() + " " + text);
        if (options.printProgress) std::printf("soak problem: %s %s\n", Clock().c_str(), text.c_str());
        SaveGamePicture("problem");
    }
};

bool Soak::Excused(int64_t now) const {
    for (const PendingFault& f : faults)
        if (f.started && now < f.playerAt + StuckMs / 2) return true;
    return false;
}

void Soak::Prepare() {
    folder = (std::filesystem::temp_directory_path() / ("quillet-soak-" + std::to_string(options.seed) + "-" +
                                                         std::to_string(::getpid())))
                 .string();
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder + "/program");
    std::filesystem::create_directories(folder + "/appdata");
    sim::ResetDialogs();
    sim::SetProgramFolder(folder + "/program");
    sim::SetAppDataFolder(folder + "/appdata");
    if (options.keepFolder) eventFile.open(folder + "/events.txt");
    // A Monday, late morning: the day's first timed event is an hour away.
    sim::SetLocalTime({2026, 12, 14, 1, 11, 0, 0});

    game = sim::NewGame();
    sim::ChangeGame(*game, [&](sim::GameState& s) { StartingGame(s, options.lostClickPercent, uint32_t(random())); });
    browser = sim::OpenGameBrowser(desktop, game, sim::BrowserKind::InternetExplorer, options.width, options.height);

    ResetActivityLog();
    CreateControlPanel();
    InstallRoutines();
    ConnectActivityLog([this](LogChange change, const std::string&) {
        if (change != LogChange::LineAdded) return;
        std::lock_guard<std::mutex> hold(logLock);
        logLines += 1;
        lastLogMs = platform::MonotonicMs();
    });
    for (const char* box : TickedBoxes)
        if (!IsTicked(box)) ClickControl(box);
    // What the auto-shout says: with no text it only opens and closes the chat line, which the
    // game's record does not show. No character of it is one the routines look for.
    EditControlText("编辑框_喊话内容1", "收徒 有意私聊");
    for (const DungeonRow& row : DungeonTable)
        if (!IsTicked(row.checkBox)) ClickControl(row.checkBox);
    if (options.keepFolder && options.missPictures && !IsTicked("选择框_保存识别截图")) ClickControl("选择框_保存识别截图");

    BrowserEdition = 0;
    platform::SleepMs(0);  // the test thread takes part in the virtual schedule from here
    while (!FindGameWindowOnce()) platform::SleepMs(200);
    GeometryWatchTick();
    PrepareTemplates();
    ClickControl("无延时加载");
    while (BankLoadedFlag.load() == 0) platform::SleepMs(TickMs);
}

void Soak::RestartRun() {
    if (ControlText(StartButton) == StopCaption) PressStart();
    PressStart();
}

void Soak::Drain() {
    std::vector<sim::GameEvent> events;
    PanelCounts now;
    int64_t bossEndMs = -1;
    sim::ChangeGame(*game, [&](sim::GameState& s) {
        events.swap(s.events);
        now = CountsOf(s);
        bossEndMs = s.timed.boss.endMs;
    });
    // The simulated desktop's own records of what it was sent.
    if (browser.gameWindow) desktop.ClearMessages(browser.gameWindow);
    desktop.ClearInputStateChanges();
    for (const sim::GameEvent& e : events) {
        if (eventFile.is_open()) eventFile << Clock() << " " << e.ms << " " << e.what << "\n";
        if (!IsInputEcho(e.what)) lastChangeMs = std::max(lastChangeMs, e.ms);
        CountEvent(e.what, day);
        NoteOffer(e, bossEndMs);
    }
    AddPanelProgress(panel, now, day);
    panel = now;
}

void Soak::PlanFault() {
    // About one fault an hour and a half, of a kind drawn by the seed.
    const int64_t now = Elapsed();
    if (now < nextFaultAt) return;
    nextFaultAt = now + 30 * 60'000 + int64_t(random() % uint64_t(2 * HourMs));
    PendingFault f;
    f.kind = FaultKind(random() % 5);
    f.at = Now();
    switch (f.kind) {
        case FaultKind::WindowLost: f.until = f.at + 60'000 + int64_t(random() % 240'000); break;
        case FaultKind::BrowserClosed: f.until = f.at + 120'000 + int64_t(random() % 480'000); break;
        case FaultKind::Frozen: f.until = f.at + 60'000 + int64_t(random() % 540'000); break;
        case FaultKind::Notice: f.until = f.at; break;
        case FaultKind::DisplayDepth: f.until = f.at + 60'000 + int64_t(random() % 600'000); break;
    }
    // The player reads the program's warning a few minutes after the game is back.
    f.playerAt = f.until + 60'000 + int64_t(random() % 300'000);
    faults.push_back(f);
}

void Soak::DoFaults() {
    const int64_t now = Now();
    for (PendingFault& f : faults) {
        if (!f.started && now >= f.at) {
            f.started = true;
            result.faults.push_back(Clock() + " " + FaultName(f.kind));
            if (f.kind == FaultKind::WindowLost || f.kind == FaultKind::BrowserClosed || f.kind == FaultKind::Frozen)
                awayMs.push_back({f.at, f.playerAt + StuckMs / 2});
            switch (f.kind) {
                case FaultKind::WindowLost: sim::CloseGameWindow(browser); break;
                case FaultKind::BrowserClosed: sim::CloseGameBrowser(browser); break;
                case FaultKind::Frozen:
                    sim::ChangeGame(*game, [&](sim::GameState& s) { s.faults.frozenUntilMs = f.until; });
                    break;
                case FaultKind::Notice:
                    sim::ChangeGame(*game, [](sim::GameState& s) { sim::ShowNotice(s, "系统维护将在稍后进行，请留意公告"); });
                    break;
                case FaultKind::DisplayDepth: desktop.SetDisplay(1920, 1080, 16); break;
            }
        }
        if (f.started && !f.backAgain && now >= f.until) {
            f.backAgain = true;
            switch (f.kind) {
                case FaultKind::WindowLost: sim::ReloadGamePage(browser); break;
                case FaultKind::BrowserClosed:
                    browser = sim::OpenGameBrowser(desktop, game, sim::BrowserKind::InternetExplorer, options.width, options.height);
                    break;
                case FaultKind::DisplayDepth: desktop.SetDisplay(1920, 1080, 32); break;
                default: break;
            }
        }
        if (f.backAgain && !f.playerActed && now >= f.playerAt) {
            f.playerActed = true;
            if (f.kind == FaultKind::WindowLost || f.kind == FaultKind::BrowserClosed) {
                // What the warning line asks: get the game window again and start the run afresh.
                ClickControl("按钮_重新获取游戏窗口");
                RestartRun();
            }
        }
    }
    std::erase_if(faults, [now](const PendingFault& f) { return f.playerActed && now > f.playerAt + StuckMs; });
}

void Soak::Watch() {
    const int64_t now = Now();
    int64_t logged;
    {
        std::lock_guard<std::mutex> hold(logLock);
        logged = lastLogMs;
    }
    const int64_t quiet = now - std::max({logged, lastChangeMs, dayStartMs});
    if (quiet >= StuckMs && !Excused(now)) {
        Problem("stuck: no log line and no game change for " + std::to_string(quiet / 60'000) + " minutes (" +
                ThreadStates() + ")");
        lastChangeMs = now;  // once per stretch
    }
    if (warmRssAt == 0 && Elapsed() >= HourMs) {
        warmRssAt = now;
        result.rssStartKb = ResidentKb();
        result.rssPeakKb = result.rssStartKb;
        result.heapStartKb = HeapInUseKb();
        result.heapPeakKb = result.heapStartKb;
    }
    if (warmRssAt > 0 && (Elapsed() % (10 * 60'000)) < TickMs) {
        result.rssPeakKb = std::max(result.rssPeakKb, ResidentKb());
        result.heapPeakKb = std::max(result.heapPeakKb, HeapInUseKb());
    }
}

void Soak::StartDay() {
    dayStartMs = Now();
    const platform::LocalTime t = platform::LocalNow();
    dayStartMinute = t.hour * 60 + t.minute;
    record = DayRecord{};
    record.start = sim::ReadGame(*game);
}

void Soak::NoteOffer(const sim::GameEvent& e, int64_t bossEndMs) {
    const int at = MinuteOfDay(e.ms);
    const auto offer = [&](OfferKind kind, int minutes) { record.offers.push_back({kind, {at, at + minutes}}); };
    if (e.what == "world boss announced") offer(OfferKind::WorldBoss, int((bossEndMs - e.ms + MinuteMs - 1) / MinuteMs));
    else if (e.what == "chest window") offer(OfferKind::Chest, OfferMinutes);
    else if (e.what == "bag gift") offer(OfferKind::BagGift, OfferMinutes);
    for (const sim::MapEventPlace& m : sim::MapEventPlaces)
        if (e.what == std::string(m.name) + " begins") offer(OfferKind::MapEvent, MapEventMinutes);
}

// Each ticked activity's due for the day against what the game's events say was done; a
// shortfall is a problem.
void Soak::JudgeDay() {
    record.span = {dayStartMinute, MinuteOfDay(Now())};
    record.end = sim::ReadGame(*game);
    record.done = day;
    record.shoutEverySeconds = IsTicked("选择框_自动喊话") ? ControlInteger("编辑框_喊话时间间隔") : 0;
    record.away.clear();
    for (const auto& [from, to] : awayMs)
        if (to > dayStartMs && from < Now()) record.away.push_back({MinuteOfDay(from), MinuteOfDay(to) + 1});
    const std::string name = "day " + std::to_string(result.days.size() + 1);
    std::string line = name + " " + MinuteClock(record.span.from) + "-" + MinuteClock(record.span.to) + ":";
    const std::vector<Owed> owes = DayOwes(record);
    if (owes.empty()) line += " nothing owed";
    for (const Owed& o : owes) {
        line += " " + o.what + " " + std::to_string(o.done) + "/" + std::to_string(o.owed);
        if (o.done < o.owed)
            Problem(name + ": " + o.what + " " + std::to_string(o.done) + " of the " + std::to_string(o.owed) + " owed");
    }
    result.dayOwes.push_back(line);
}

void Soak::EndDay() {
    Drain();
    JudgeDay();
    result.days.push_back(day);
    Add(result.figures, day);
    day = Figures{};
}

void Soak::DayChange() {
    EndDay();
    sim::ChangeGame(*game, NewGameDay);
    Drain();
    StartDay();
    // The player's daily habit: the run is started afresh so that its once-a-run steps (the
    // story, escorts, pet paradise, trade runs) come round again.
    RestartRun();
}

// The screen as the game draws it (not as the program captures it), for a look afterwards at what
// covered what: pictures/<day>-<hh><mm>-<why>.png in the kept folder.
void Soak::SaveGamePicture(const std::string& why) {
    if (!options.keepFolder) return;
    const sim::GameState state = sim::ReadGame(*game);
    PixelImage picture;
    picture.resize(state.width, state.height);
    sim::RenderScene(sim::BuildScene(state), picture);
    const platform::LocalTime t = platform::LocalNow();
    char name[64];
    std::snprintf(name, sizeof name, "%02d-%02d%02d-%s.png", t.day, t.hour, t.minute, why.c_str());
    std::filesystem::create_directories(folder + "/pictures");
    platform::WritePngFile(folder + "/pictures/" + name, picture);
}

void Soak::OpenQuiz() {
    int questions = 0;
    sim::ChangeGame(*game, [&](sim::GameState& s) {
        OpenQuizFromBank(s, random);
        questions = int(s.quiz.questions.size());
    });
    const int at = MinuteOfDay(Now());
    record.offers.push_back({OfferKind::Quiz, {at, at + QuizMinutes}, questions});
    quiz = {true, Clock(), Now(), 1};
    ClickControl("答题");
}

// The player watches the quiz: when no question has been answered a minute after a press (the
// program found no quiz window: the loop had a window of its own over it just then), the button
// is pressed again, up to three times; a finished quiz, or one left too long, the player closes.
// A quiz that got no answer at all is a problem.
void Soak::FollowQuiz() {
    if (!quiz.active) return;
    constexpr int64_t PressAgainMs = 60'000;
    constexpr int MaxPresses = 3;
    constexpr int64_t QuizWindowMs = 20 * 60'000;
    const sim::GameState state = sim::ReadGame(*game);
    const sim::Quiz& q = state.quiz;
    const bool started = q.current > 0 || q.selected >= 0;
    const bool over = q.current >= int(q.questions.size());
    const int64_t open = Now() - quiz.openedMs;
    if (q.open && !started && quiz.presses < MaxPresses && open >= quiz.presses * PressAgainMs) {
        quiz.presses += 1;
        ClickControl("答题");
        return;
    }
    if (q.open && !over && open < QuizWindowMs) return;
    quiz.active = false;
    const std::string what = "quiz of " + quiz.clock + ": " + std::to_string(q.correct) + " of " +
                             std::to_string(q.questions.size()) + " answered, " + std::to_string(q.wrong) +
                             " wrong choices, " + std::to_string(quiz.presses) + " presses";
    result.quizzes.push_back(what);
    if (q.correct == 0) Problem(what);
    sim::ChangeGame(*game, [](sim::GameState& s) { s.quiz.open = false; });
}

void Soak::Tick() {
    GeometryWatchTick();
    Drain();
    if (options.pictureEveryMinutes > 0 && Elapsed() / (options.pictureEveryMinutes * 60'000) >= picturesTaken) {
        picturesTaken = Elapsed() / (options.pictureEveryMinutes * 60'000) + 1;
        SaveGamePicture("screen");
    }
    PlanFault();
    DoFaults();
    Watch();
    const platform::LocalTime t = platform::LocalNow();
    if (lastDay >= 0 && t.day != lastDay) DayChange();
    lastDay = t.day;
    // The game's quiz at 9:05 and 21:05; the player presses the quiz button.
    if ((t.hour == 9 || t.hour == 21) && t.minute == 5 && quizHourDone != t.hour) {
        quizHourDone = t.hour;
        OpenQuiz();
    }
    FollowQuiz();
    if (options.printProgress && Elapsed() / HourMs > lastProgressLogged) {
        lastProgressLogged = Elapsed() / HourMs;
        Figures sum = result.figures;
        Add(sum, day);
        std::printf("soak %s: rings %d, escorts %d, trade %d, dungeons %d, quiz %d, pet %d, story %d, timed %d, rss %lld kB, heap %lld kB\n",
                    Clock().c_str(), sum.ringsTotal(), sum.escorts, sum.tradeRuns, sum.dungeons, sum.quizAnswers,
                    sum.petStages, sum.storySteps, sum.timedEvents(), (long long)ResidentKb(),
                    (long long)(mallinfo2().uordblks / 1024));
        std::fflush(stdout);
    }
}

void Soak::CheckLogFile() {
    const std::string path = LogFilePath();
    std::error_code error;
    result.logFileBytes = int64_t(std::filesystem::file_size(path, error));
    if (error) Problem("no log file at " + path);
    else if (result.logFileBytes > LogFileLimit) Problem("log file past its limit: " + std::to_string(result.logFileBytes));
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(path).parent_path(), error))
        files += entry.path().filename().string().rfind(LogFileName, 0) == 0;
    if (files > 2) Problem("log files kept: " + std::to_string(files));
}

Result Soak::Run() {
    const auto realStart = std::chrono::steady_clock::now();
    result.seed = options.seed;
    result.hours = options.hours;
    sim::DesktopScope scope(desktop);
    Prepare();
    startMs = Now();
    lastChangeMs = startMs;
    lastLogMs = startMs;
    lastDay = platform::LocalNow().day;
    nextFaultAt = 20 * 60'000;
    StartDay();
    Drain();
    record.offers.clear();
    day = Figures{};
    PressStart();
    const int64_t length = int64_t(options.hours * double(HourMs));
    while (Elapsed() < length) {
        platform::SleepMs(TickMs);
        Tick();
    }
    EndDay();
    ControlWindowCloseRequest();
    result.rssEndKb = ResidentKb();
    if (warmRssAt > 0) {
        result.rssPeakKb = std::max(result.rssPeakKb, result.rssEndKb);
        if (result.rssPeakKb - result.rssStartKb > options.rssGrowthLimitMb * 1024)
            Problem("memory grew from " + std::to_string(result.rssStartKb) + " kB to " + std::to_string(result.rssPeakKb) + " kB");
        // Under the sanitizers the allocator is theirs and tells nothing here.
        if (result.heapStartKb > 0 && result.heapPeakKb - result.heapStartKb > options.heapGrowthLimitMb * 1024)
            Problem("allocated memory grew from " + std::to_string(result.heapStartKb) + " kB to " +
                    std::to_string(result.heapPeakKb) + " kB");
    }
    CheckLogFile();
    {
        std::lock_guard<std::mutex> hold(logLock);
        result.logLines = logLines;
    }
    ResetActivityLog();
    ClearControls();
    Routines() = UnavailableRoutines();
    GameWindow = 0;
    sim::ResetDialogs();
    if (options.keepFolder) result.folder = folder;
    else std::filesystem::remove_all(folder);
    result.realSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - realStart).count();
    return result;
}

std::string Line(const char* name, int value) { return std::string(name) + " " + std::to_string(value); }

}  // namespace

Result Play(const Options& options) { return Soak(options).Run(); }

std::vector<std::string> Report(const Result& r) {
    const Figures& f = r.figures;
    std::vector<std::string> out;
    char head[160];
    std::snprintf(head, sizeof head, "seed %llu, %.1f game hours in %.0f s of real time, %d game days",
                  (unsigned long long)r.seed, r.hours, r.realSeconds, int(r.days.size()));
    out.push_back(head);
    std::string rings = "rings " + std::to_string(f.ringsTotal()) + ":";
    for (const auto& [name, count] : f.rings) rings += " " + name + " " + std::to_string(count);
    out.push_back(rings);
    out.push_back(Line("escorts", f.escorts));
    out.push_back(Line("trade runs", f.tradeRuns));
    out.push_back(Line("dungeon runs", f.dungeons));
    out.push_back(Line("quiz answers", f.quizAnswers));
    for (const std::string& q : r.quizzes) out.push_back("  " + q);
    out.push_back(Line("pet paradise stages", f.petStages));
    out.push_back(Line("story steps", f.storySteps));
    out.push_back("timed events " + std::to_string(f.timedEvents()) + ": world boss " + std::to_string(f.bossesJoined) +
                  ", map events " + std::to_string(f.mapEventsJoined) + ", bag gifts " + std::to_string(f.bagGiftsUsed) +
                  ", chest windows " + std::to_string(f.chestsClosed) + "; notices closed " + std::to_string(f.noticesClosed));
    out.push_back(Line("shouts", f.shouts));
    for (size_t k = 0; k < r.days.size(); ++k) {
        const Figures& d = r.days[k];
        std::string day = "day " + std::to_string(k + 1) + ": rings " + std::to_string(d.ringsTotal()) + " (";
        for (const auto& [name, count] : d.rings) day += (day.back() == '(' ? "" : " ") + name + " " + std::to_string(count);
        day += "), escorts " + std::to_string(d.escorts) + ", trade " + std::to_string(d.tradeRuns) + ", dungeons " +
               std::to_string(d.dungeons) + ", quiz " + std::to_string(d.quizAnswers) + ", pet " +
               std::to_string(d.petStages) + ", story " + std::to_string(d.storySteps) + ", timed " +
               std::to_string(d.timedEvents()) + ", shouts " + std::to_string(d.shouts);
        out.push_back(day);
        if (k < r.dayOwes.size()) out.push_back("  " + r.dayOwes[k]);
    }
    out.push_back("faults " + std::to_string(r.faults.size()) + ":" + [&] {
        std::string all;
        for (const std::string& x : r.faults) all += " [" + x + "]";
        return all;
    }());
    out.push_back("log lines " + std::to_string(r.logLines) + ", log file " + std::to_string(r.logFileBytes) + " bytes");
    out.push_back("memory after the first hour " + std::to_string(r.rssStartKb) + " kB, peak " +
                  std::to_string(r.rssPeakKb) + " kB, end " + std::to_string(r.rssEndKb) + " kB resident; " +
                  std::to_string(r.heapStartKb) + " kB allocated, peak " + std::to_string(r.heapPeakKb) + " kB");
    out.push_back("problems " + std::to_string(r.problems.size()));
    for (const std::string& p : r.problems) out.push_back("  " + p);
    return out;
}

}  // namespace soak
