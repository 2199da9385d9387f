// wine_play_test: the real quillet.exe plays the test browser's game through a day, driven as a
// player drives it: real X mouse and keys (xdotool) on the control window, which the player first
// drags off the game. One start of the browser and the program serves every scenario; the game
// walks and fights quickly (the browser's /speed). Each scenario checks the game's own state,
// leaves a picture of the game in the results folder, and prints how long it took.
#include <cstdio>
#include <cstring>
#include <string>

#include "e2e/session.h"
#include "engine/capture.h"
#include "play/player.h"
#include "run/routines.h"
#include "support/check.h"

namespace {

using namespace e2e;
using play::SetTicked;

constexpr int GameSpeed = 25;
constexpr int TabDailies = 0;
constexpr int TabDungeons = 1;
constexpr int TabActivities = 2;
// The world boss's event in game minutes: at the game's speed it lasts BossMinutes * 60 / GameSpeed
// seconds.
constexpr int BossMinutes = 15;

// Waits until the game's value for `key` satisfies `ok`; the last value read.
template <typename Ok>
long long WaitForGame(Session& s, const std::string& key, Ok ok, int ms) {
    long long value = -1;
    WaitUntil([&] { return ok(value = GameValue(s, key)); }, Within(s, ms));
    return value;
}

int CountLinesEndingWith(const std::vector<std::string>& lines, const std::string& end) {
    int count = 0;
    for (const std::string& line : lines)
        count += line.size() >= end.size() && line.compare(line.size() - end.size(), end.size(), end) == 0;
    return count;
}

bool LogShows(Session& s, const std::string& end, int ms) {
    return WaitUntil([&] { return HasLineEndingWith(ListLines(s.control), end); }, Within(s, ms));
}

// The scenarios' own tally, printed beside the checks' summary line.
struct Tally {
    int passed = 0;
    int failed = 0;
};
Tally Scenarios;

struct Scenario {
    Session& s;
    ULONGLONG started = GetTickCount64();
    Scenario(Session& session, const std::string& name, int limitMs) : s(session) { BeginScenario(s, name, limitMs); }
    ~Scenario() {
        ReportFailure(s);
        SaveGamePicture(s, "play_" + s.name);
        ++(s.failed ? Scenarios.failed : Scenarios.passed);
        std::printf("play: %s took %llu s\n", s.name.c_str(), (GetTickCount64() - started + 500) / 1000);
        std::fflush(stdout);
    }
};

// The day's start: the browser, then quillet, which finds the game; the player drags the control
// window off the game, which it covers where it opens.
bool StartTheDay(Session& s) {
    if (!InstallSession(s, Edition::InternetExplorer, "start", L"play_run")) return false;
    DeleteFileW((s.folder + L"Tarnu_kqpdn.ini").c_str());  // the default settings, as a new player has them
    Scenario scenario(s, "start", 90000);
    return StartBrowser(s, L"/speed " + std::to_wstring(GameSpeed)) && StartQuillet(s, true) &&
           play::MoveControlWindowOffTheGame(s);
}

// "每日进修" ticked: the study chain from the activity panel to its tenth ring.
void StudyChain(Session& s) {
    Scenario scenario(s, "study_chain", 300000);
    if (!play::SelectTab(s, TabDailies) || !SetTicked(s, "每日进修", true) || !play::StartRun(s)) return;
    const long long rings = WaitForGame(s, "daily.每日进修", [](long long v) { return v >= 10; }, 280000);
    Expect(s, rings == 10, "the study chain is at 10 of 10 rings", std::to_string(rings));
    Expect(s, GameValue(s, "quest.修.ring") == -1, "the study quest has left the tracker");
    // The routine looks through the tracker a few times before it calls the chain done.
    Expect(s, LogShows(s, "每日进修执行完了", 60000), "the routine logs the chain done");
    play::StopRun(s);
    play::SelectTab(s, TabDailies);  // the run's start showed the status tab
    SetTicked(s, "每日进修", false);
}

// "立即护送" ticked with the escort count of 3: the day's three escorts, each walked to its end.
void Escorts(Session& s) {
    Scenario scenario(s, "escorts", 240000);
    if (!play::SelectTab(s, TabActivities) || !SetTicked(s, "立即护送（不定时）", true) || !play::StartRun(s)) return;
    const long long made = WaitForGame(s, "daily.每日护送", [](long long v) { return v >= 3; }, 220000);
    Expect(s, made == 3, "the day's three escorts are made", std::to_string(made));
    Expect(s, GameText(s, "escort_phase") == "none", "no escort is left under way", GameText(s, "escort_phase"));
    play::StopRun(s);
    play::SelectTab(s, TabActivities);  // the run's start showed the status tab
    SetTicked(s, "立即护送（不定时）", false);
}

// "跑商" ticked, to 240,000 as the level asks: the day's last two trade runs (the player made the
// first four by hand; every run goes the same way and takes half a minute), the routine seeing
// the day done at the sixth, the scene map closed after.
void TradeRuns(Session& s) {
    Scenario scenario(s, "trade_runs", 240000);
    if (!Expect(s, BrowserCommand(s, "trade 4"), "the game counts four trade runs made today")) return;
    if (!play::SelectTab(s, TabDailies) || !SetTicked(s, "跑商", true) || !SetTicked(s, "24万结束", true) ||
        !play::StartRun(s))
        return;
    const long long runs = WaitForGame(s, "trade_done", [](long long v) { return v >= 6; }, 200000);
    Expect(s, runs == 6, "the day's last two trade runs are handed in", std::to_string(runs));
    Expect(s, LogShows(s, "跑商已经完成", 20000), "the routine logs the day's trade done");
    const bool closed = WaitForGame(s, "scene_map_open", [](long long v) { return v == 0; }, 20000) == 0;
    Expect(s, closed, "the scene map is closed after the trade");
    Expect(s, GameValue(s, "trade_under_way") == 0, "no trade ticket is left under way");
    play::StopRun(s);
    play::SelectTab(s, TabDailies);  // the run's start showed the status tab
    SetTicked(s, "跑商", false);
}

// "时空幻境" ticked on the dungeon page: the day's one visit, from the 日常副本 list over the walk
// to its entrance and the fight to the last monster, out again (the leave control).
void DungeonVisit(Session& s) {
    Scenario scenario(s, "dungeon", 180000);
    if (!play::SelectTab(s, TabDungeons) || !SetTicked(s, "时空幻境", true) || !play::StartRun(s)) return;
    const long long visits = WaitForGame(s, "dungeon.时空幻境", [](long long v) { return v >= 1; }, 120000);
    Expect(s, visits == 1, "the day's visit of 时空幻境 is made", std::to_string(visits));
    // The runner sees the visit end, then finds the used-up entry gone from the list and ends.
    Expect(s, LogShows(s, "副本已退出", 30000), "the runner logs the dungeon left");
    Expect(s, LogShows(s, "跳出时空幻境", 60000), "the runner ends with the entry gone from the list");
    Expect(s, GameValue(s, "dungeon_inside") == 0 && GameText(s, "dungeon_left") == "leave",
           "the character has left the dungeon by its leave control",
           GameText(s, "dungeon_last") + ": " + GameText(s, "dungeon_left"));
    play::StopRun(s);
    play::SelectTab(s, TabDungeons);  // the run's start showed the status tab
    SetTicked(s, "时空幻境", false);
}

// "宠物天堂（英雄）" ticked: every hero stage of pet paradise that the character's level opens,
// stage by stage, and the panel closed after.
void PetParadiseStages(Session& s) {
    Scenario scenario(s, "pet_paradise", 240000);
    const long long open = GameValue(s, "pet_hero_open");
    if (!Expect(s, open > 0, "the character's level opens hero stages", std::to_string(open))) return;
    if (!play::SelectTab(s, TabActivities) || !SetTicked(s, "宠物天堂（英雄）", true) || !play::StartRun(s)) return;
    const long long cleared = WaitForGame(s, "pet_hero_cleared", [&](long long v) { return v >= open; }, 200000);
    Expect(s, cleared == open, "every hero stage the level opens is cleared",
           std::to_string(cleared) + " of " + std::to_string(open));
    Expect(s, LogShows(s, "刷完第" + std::to_string(open) + "关", 30000), "the routine logs the last stage done");
    const bool closed = WaitUntil([&] { return GameValue(s, "pet_panel_open") == 0 && GameValue(s, "pet_inside") == 0; },
                                  Within(s, 20000));
    Expect(s, closed, "the stage panel is closed after");
    play::StopRun(s);
    play::SelectTab(s, TabActivities);  // the run's start showed the status tab
    SetTicked(s, "宠物天堂（英雄）", false);
}

HWND ToggleButton(Session& s) {
    HWND button = ChildWithCaption(s.control, "后台/F10", L"Button");
    return button ? button : ChildWithCaption(s.control, "前台/10", L"Button");
}

// F10 with "后台浏览器" cleared hides the control window; the daily loop goes on being played.
void BackgroundPlays(Session& s) {
    Scenario scenario(s, "background", 240000);
    if (!SetTicked(s, "后台浏览器", false) || !play::SelectTab(s, TabDailies) || !SetTicked(s, "每日循环", true) ||
        !play::StartRun(s))
        return;
    HWND toggle = ToggleButton(s);
    const RECT browserBefore = play::ScreenRectOf(s.browserWindow);
    play::PressF10();
    const bool hidden = WaitUntil([&] { return !IsWindowVisible(s.control) && TitleOf(toggle) == "前台/10"; }, Within(s, 10000));
    Expect(s, hidden, "F10 hides the control window");
    const RECT browserAfter = play::ScreenRectOf(s.browserWindow);
    Expect(s, EqualRect(&browserBefore, &browserAfter) != 0, "the browser stays where it is");
    const long long before = GameValue(s, "daily.每日循环");
    const long long after = WaitForGame(s, "daily.每日循环", [&](long long v) { return v >= before + 2; }, 150000);
    Expect(s, after >= before + 2, "the daily loop is played on in the background",
           std::to_string(before) + " rings, then " + std::to_string(after));
    play::PressF10();
    const bool back = WaitUntil([&] { return IsWindowVisible(s.control) && TitleOf(toggle) == "后台/F10"; }, Within(s, 10000));
    Expect(s, back, "F10 again shows the control window");
    Expect(s, TitleOf(ChildWithCaption(s.control, "停止挂机", L"Button")) == "停止挂机", "the run is still going");
}

// After a scenario that failed with the control window hidden.
void ShowControlWindow(Session& s) {
    if (IsWindowVisible(s.control)) return;
    play::ClickTrayIcon();
    WaitUntil([&] { return IsWindowVisible(s.control) != 0; }, 10000);
}

// F10 with "后台浏览器" ticked also pushes the browser past the screen's right edge, where Wine
// cannot copy its picture: the log says so once, the run keeps its threads, and plays on when the
// tray icon has brought the browser back.
void BackgroundBrowserAway(Session& s) {
    Scenario scenario(s, "background_browser", 240000);
    ShowControlWindow(s);
    HWND toggle = ToggleButton(s);
    if (!SetTicked(s, "后台浏览器", true)) return;
    HWND start = ChildWithCaption(s.control, "停止挂机", L"Button");
    if (!Expect(s, start != nullptr, "the daily loop's run is still going")) return;
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    play::PressF10();
    RECT r = {};
    const bool away = WaitUntil(
        [&] {
            r = play::ScreenRectOf(s.browserWindow);
            return r.left >= screenWidth && !IsWindowVisible(s.control) && TitleOf(toggle) == "前台/10";
        },
        Within(s, 10000));
    Expect(s, away, "F10 hides the control window and moves the browser past the screen's right edge",
           std::to_string(r.left) + "," + std::to_string(r.top));
    const bool told = LogShows(s, GameWindowOffScreenLine, 30000);
    Expect(s, told, "the log says that the game window cannot be captured");
    Sleep(DWORD(Within(s, 8000)));  // the routines search on meanwhile
    const int times = CountLinesEndingWith(ListLines(s.control), GameWindowOffScreenLine);
    Expect(s, times == 1, "it says so once, not at every search", std::to_string(times) + " lines");
    Expect(s, TitleOf(start) == "停止挂机", "the run goes on in the background");
    // With the browser off the screen and the control window hidden, no window of Wine's is there
    // to take a key: the player clicks the tray icon instead.
    Expect(s, play::ClickTrayIcon(), "the tray icon is clicked");
    const bool back = WaitUntil(
        [&] {
            r = play::ScreenRectOf(s.browserWindow);
            return r.left == 1 && r.top == 1 && IsWindowVisible(s.control) && TitleOf(toggle) == "后台/F10";
        },
        Within(s, 10000));
    Expect(s, back, "the tray icon brings the control window and the browser back",
           std::to_string(r.left) + "," + std::to_string(r.top));
    const long long before = GameValue(s, "daily.每日循环");
    const long long after = WaitForGame(s, "daily.每日循环", [&](long long v) { return v > before; }, 150000);
    Expect(s, after > before, "the same run plays the daily loop on once the browser is back",
           std::to_string(before) + " rings, then " + std::to_string(after));
    play::StopRun(s);
    play::SelectTab(s, TabDailies);  // the run's start showed the status tab
    SetTicked(s, "每日循环", false);
}

// A run left going by a scenario that failed half-way is stopped before the next one.
void StopALeftRun(Session& s) {
    ShowControlWindow(s);
    if (ChildWithCaption(s.control, "停止挂机", L"Button")) play::StopRun(s);
}

// "开启主线任务" and its level-37 escort ticked, the story from quest `StoryStart` (a character of
// the level it needs): the tracker's story quests, their dialogs, fights, cut-scenes, story
// dungeons, gear, items, skills and rewards, the fairy's escort, up to the quest whose level the
// character has not reached: there the tracker shows the level wall and the routine ends.
constexpr int StoryStart = 0;
constexpr const char* StoryEscortBox = "37级主线的护送任务接着做?（可在日常活动中设置是否刷新）";

void MainStory(Session& s) {
    Scenario scenario(s, "main_story", 240000);
    StopALeftRun(s);
    if (!Expect(s, BrowserCommand(s, "story " + std::to_string(StoryStart)), "the game puts the story in the tracker")) return;
    if (!play::SelectTab(s, TabDailies) || !SetTicked(s, "开启主线任务", true) || !SetTicked(s, StoryEscortBox, true) ||
        !play::StartRun(s))
        return;
    std::string step;
    const bool walled = WaitUntil([&] { return (step = GameText(s, "story_step")).rfind("等级达到", 0) == 0; }, Within(s, 220000));
    Expect(s, walled, "the story comes to its level wall", GameText(s, "story_name") + ": " + step);
    Expect(s, GameText(s, "story_name") == "仙界之门" && GameValue(s, "level") == 37,
           "the character is at level 37 before the quest of level 38",
           GameText(s, "story_name") + ", level " + GameText(s, "level"));
    Expect(s, LogShows(s, "任务等级不够了", 20000), "the routine sees the wall and ends");
    Expect(s, GameValue(s, "story_dungeons") >= 1, "the story's dungeons are played", GameText(s, "story_dungeons"));
    Expect(s, GameValue(s, "story_escort_under_way") == 0, "the fairy's escort has arrived");
    play::StopRun(s);
    play::SelectTab(s, TabDailies);  // the run's start showed the status tab
    SetTicked(s, StoryEscortBox, false);
    SetTicked(s, "开启主线任务", false);
}

// "世界boss（22-23）" ticked, on a clock in the late boss's hour (the Wine run starts this program
// with its local clock at 22:00): the game announces the boss, the watcher joins it from the
// notice, walks to it, fights, runs from its skills, sees the event end, and tidies the reward's
// chest window away.
void WorldBossInItsHour(Session& s) {
    Scenario scenario(s, "world_boss", 150000);
    StopALeftRun(s);
    SYSTEMTIME clock = {};
    GetLocalTime(&clock);
    if (!Expect(s, clock.wHour == 22, "the local clock is in the hour of the late world boss (TZ set by the Wine run)",
                std::to_string(clock.wHour) + ":" + std::to_string(clock.wMinute)))
        return;
    if (!play::SelectTab(s, TabActivities) || !SetTicked(s, "世界boss（22-23）", true) || !play::StartRun(s)) return;
    if (!Expect(s, BrowserCommand(s, "worldboss " + std::to_string(BossMinutes)), "the game announces a world boss")) return;
    const long long joined = WaitForGame(s, "bosses_joined", [](long long v) { return v >= 1; }, 30000);
    Expect(s, joined == 1, "the watcher joins the boss from the game's notice", std::to_string(joined));
    Expect(s, LogShows(s, "参加boss", 5000), "the log says the boss is joined");
    Expect(s, LogShows(s, "发现boss", 30000), "the boss is found in its instance");
    const bool over = WaitForGame(s, "boss_on", [](long long v) { return v == 0; }, 90000) == 0;
    Expect(s, over, "the boss's event comes to its end");
    Expect(s, GameValue(s, "boss_damage") > 0, "the character did damage to the boss", GameText(s, "boss_damage"));
    Expect(s, LogShows(s, "世界boss已经结束", 30000), "the fight ends when the damage table has gone");
    Expect(s, WaitForGame(s, "chests_closed", [](long long v) { return v >= 1; }, 20000) >= 1 && GameValue(s, "chest_open") == 0,
           "the reward's chest window is tidied away");
    Expect(s, !HasLineEndingWith(ListLines(s.control), std::string("定时活动") + NotAvailableSuffix),
           "the timed events are part of this build");
    play::StopRun(s);
    play::SelectTab(s, TabActivities);  // the run's start showed the status tab
    SetTicked(s, "世界boss（22-23）", false);
}

struct DayScenario {
    const char* name;
    void (*play)(Session&);
};

// In the order of the day; "background_browser" goes on with the run "background" started.
const DayScenario Day[] = {
    {"study_chain", StudyChain},          {"escorts", Escorts},
    {"trade_runs", TradeRuns},            {"dungeon", DungeonVisit},
    {"pet_paradise", PetParadiseStages},  {"background", BackgroundPlays},
    {"background_browser", BackgroundBrowserAway},
    {"main_story", MainStory},            {"world_boss", WorldBossInItsHour},
};

}  // namespace

// Without arguments the whole day; with scenario names, only those (a developer's shorter run).
int main(int argc, char** argv) {
    Session s;
    if (StartTheDay(s)) {
        for (const DayScenario& scenario : Day) {
            bool chosen = argc < 2;
            for (int i = 1; i < argc; ++i) chosen = chosen || std::strcmp(argv[i], scenario.name) == 0;
            if (chosen) scenario.play(s);
        }
        BeginScenario(s, "end", 30000);
        ShowControlWindow(s);
        CloseQuillet(s);
    }
    ReportFailure(s);
    EndSession(s);
    std::printf("wine_play_test scenarios, %d-bit display: %d passed, %d failed\n", DisplayDepth() == 16 ? 16 : 32,
                Scenarios.passed, Scenarios.failed);
    return winetest::Summary();
}
