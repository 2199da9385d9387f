// When the bot cannot see the game: the self-check names the one most likely cause (and nothing
// else) for each way the game can be drawn or captured differently, and on a healthy game says all
// is well and lists what it recognised; a run whose routine has found nothing for three minutes
// says the cause once.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "chain_fixture.h"
#include "engine/long_miss_watch.h"
#include "run/sight_check.h"

using routines_fixture::BotOnGame;
using sim::GameState;

namespace {

constexpr int64_t Minute = 60'000;

// A game showing what the routines look for: the auto-fight mark, the position, a tracked quest.
void Healthy(BotOnGame& g) {
    g.Change([](GameState& s) {
        s.autoFight = true;
        s.position = {213, 87};
        sim::DailyLoopAccepted(s, 3, 20, 2);
    });
}

// The engine's idea of the window's size, as the geometry watch keeps it.
void MeasureGameWindow(BotOnGame& g) {
    Rect client;
    platform::GetClientArea(g.window(), client);
    GameRect.set({0, 0, client.w, client.h});
}

// A window of another program over the game's right part, where the position and tracker show.
void CoverGame(BotOnGame& g) {
    sim::WindowSpec over;
    over.className = "Notepad";
    over.title = "记事本";
    over.rect = {700, 100, 500, 500};
    g.desktop.BringToTop(g.desktop.AddWindow(over));
}

struct Fault {
    const char* name;
    SightCause cause;
    void (*apply)(BotOnGame& g);
};

const Fault Faults[] = {
    {"scaling 125% and a browser unaware of it", SightCause::ScaleStretch,
     [](BotOnGame& g) { sim::ShowBrowserUnawareOfScale(g.browser, 120); }},
    {"scaling 150% and a browser unaware of it", SightCause::ScaleStretch,
     [](BotOnGame& g) {
         sim::ResizeGameWindow(g.browser, 920, 540);  // 1380 x 810 once stretched
         sim::ShowBrowserUnawareOfScale(g.browser, 144);
     }},
    {"page zoomed to 125%", SightCause::ZoomedGame, [](BotOnGame& g) { sim::ZoomGamePage(g.browser, 125); }},
    {"page zoomed to 90%", SightCause::ZoomedGame, [](BotOnGame& g) { sim::ZoomGamePage(g.browser, 90); }},
    {"window too small", SightCause::WrongSize, [](BotOnGame& g) { sim::ResizeGameWindow(g.browser, 860, 600); }},
    {"window too large", SightCause::WrongSize, [](BotOnGame& g) { sim::ResizeGameWindow(g.browser, 1500, 600); }},
    {"covered, the render failing", SightCause::Covered,
     [](BotOnGame& g) {
         g.desktop.SetRenderFails(g.window(), true);
         CoverGame(g);
     }},
    {"browser minimised", SightCause::Minimised, [](BotOnGame& g) { g.desktop.SetMinimised(g.browser.frame, true); }},
    {"16-bit display", SightCause::DisplayDepth, [](BotOnGame& g) { g.desktop.SetDisplay(1920, 1080, 16); }},
    {"black capture", SightCause::BlankPicture, [](BotOnGame& g) { g.desktop.SetPictureBlank(g.window(), true); }},
    {"no game window", SightCause::NoGameWindow, [](BotOnGame&) { GameWindow = 0; }},
};

std::string Folder(const char* name) {
    const std::string folder = platform::PathInFolder(platform::TempFolder(), std::string("quillet-sight-") + name);
    std::filesystem::remove_all(std::filesystem::u8path(folder));
    return folder;
}

std::vector<std::string> SavedPictures(const std::string& folder) {
    std::vector<std::string> files;
    for (const platform::FolderFile& f : platform::FilesInFolder(folder)) files.push_back(f.name);
    return files;
}

// Every cause's fix that shows anywhere in the log.
std::vector<SightCause> FixesSaid(BotOnGame& g) {
    std::vector<SightCause> said;
    for (const Fault& f : Faults)
        for (const std::string& line : g.log.all())
            if (line.find(CauseFix(f.cause)) != std::string::npos &&
                std::find(said.begin(), said.end(), f.cause) == said.end())
                said.push_back(f.cause);
    return said;
}

SightCause SelfCheck(BotOnGame& g, const std::string& folder) {
    SightCause cause = SightCause::None;
    g.Run([&] { cause = RunSightSelfCheck(folder); }, Minute);
    return cause;
}

}  // namespace

TEST(SightSelfCheck, OnAHealthyGameSaysAllWellAndListsWhatItRecognised) {
    BotOnGame g;
    Healthy(g);
    const std::string folder = Folder("healthy");
    EXPECT_EQ(SelfCheck(g, folder), SightCause::None);

    const std::vector<std::string> log = g.log.all();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), SelfCheckAllWell);
    const auto said = [&](const std::string& start) {
        return std::count_if(log.begin(), log.end(), [&](const std::string& l) { return l.rfind(start, 0) == 0; });
    };
    EXPECT_EQ(said("游戏窗口：1000×600"), 1);
    EXPECT_EQ(said("显示颜色：32位"), 1);
    EXPECT_EQ(said("系统缩放：100%"), 1);
    EXPECT_EQ(said("截图方式：游戏窗口自己绘制"), 1);
    EXPECT_EQ(said("遮挡：没有窗口挡住游戏"), 1);
    EXPECT_EQ(said("画面：有内容"), 1);
    EXPECT_EQ(said("识别到：自动战斗标记"), 1);
    EXPECT_EQ(said("识别到：坐标读数 213,87"), 1);
    EXPECT_EQ(said("识别到：任务追踪"), 1);
    EXPECT_EQ(said("识别到：活动面板"), 0);  // not open

    // The picture: the game with the recognised things boxed.
    const std::vector<std::string> files = SavedPictures(folder);
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].rfind("识别自检-", 0), 0u);
    EXPECT_EQ(said("识别截图已保存：" + platform::PathInFolder(folder, files[0])), 1);
    std::vector<uint8_t> png;
    PixelImage picture;
    ASSERT_TRUE(platform::ReadFileBytes(platform::PathInFolder(folder, files[0]), png));
    ASSERT_TRUE(platform::DecodePng(png, picture));
    EXPECT_EQ(picture.width, 1000);
    EXPECT_EQ(picture.height, 600);
    // The position read-out's box runs along the top of both read-outs, in the second colour.
    const Rect x = {1000 - 150, 130, 40, 25};
    int boxed = 0;
    for (int px = x.x; px < x.x + 80; ++px) boxed += picture.row(x.y - 2)[px] == 0xFF40FF;
    EXPECT_EQ(boxed, 80);
}

TEST(SightSelfCheck, AnOpenActivityPanelIsListedWhereItShows) {
    BotOnGame g;
    Healthy(g);
    g.OpenPanel();
    EXPECT_EQ(SelfCheck(g, ""), SightCause::None);
    const Rect caption = g.BoundsOf("活跃度");
    int listed = 0;
    for (const std::string& line : g.log.all()) {
        int x = 0, y = 0;
        if (std::sscanf(line.c_str(), "识别到：活动面板 活跃度 位置(%d,%d)", &x, &y) != 2) continue;
        ++listed;
        EXPECT_NEAR(x, caption.x, 2);
        EXPECT_NEAR(y, caption.y, 2);
    }
    EXPECT_EQ(listed, 1) << ::testing::PrintToString(g.log.all());
}

TEST(SightSelfCheck, NamesEachCauseAndNoOther) {
    for (const Fault& fault : Faults) {
        SCOPED_TRACE(fault.name);
        BotOnGame g;
        Healthy(g);
        fault.apply(g);
        MeasureGameWindow(g);
        EXPECT_EQ(SelfCheck(g, Folder("fault")), fault.cause);
        const std::vector<std::string> log = g.log.all();
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log.back().rfind(SelfCheckResultPrefix, 0), 0u) << log.back();
        EXPECT_NE(log.back().find(CauseFix(fault.cause)), std::string::npos) << log.back();
        EXPECT_EQ(FixesSaid(g), std::vector<SightCause>{fault.cause}) << ::testing::PrintToString(log);
    }
}

TEST(SightSelfCheck, ScalingReadsAsStretchedOnlyWhereTheSystemStretches) {
    struct Case {
        platform::OsVersionNumber os;
        platform::DpiAwareness awareness;
        int dpi;
        bool stretched;
    };
    using A = platform::DpiAwareness;
    const Case cases[] = {
        {{10, 0}, A::Unaware, 120, true},       {{10, 0}, A::SystemAware, 144, false},
        {{10, 0}, A::PerMonitor, 144, false},   {{10, 0}, A::Unaware, 96, false},
        // Windows 7 cannot tell another program's awareness: it stretches from 150% on by default.
        {{6, 1}, A::Unknown, 120, false},       {{6, 1}, A::Unknown, 144, true},
        {{5, 1}, A::Unknown, 144, false},  // XP never stretches
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.os.major) + "." + std::to_string(c.os.minor) + " " + std::to_string(c.dpi));
        BotOnGame g;
        g.desktop.SetOsVersion(c.os);
        g.desktop.SetDpi(c.dpi);
        g.desktop.SetDpiAwareness(g.browser.frame, c.awareness);
        EXPECT_EQ(LookAtGameWindow().stretched, c.stretched);
    }
}

// The routine of a run that cannot see: it looks for the activity panel's caption every few
// seconds, as a blind routine keeps looking for what it waits for.
void LookForThePanel() {
    WatchSearchesOfThisThread();
    for (;;) {
        Point at;
        FindText(TopHalfRect(), "活跃度", false, at);
        Delay(10'000);
    }
}

TEST(SightWatchDuringARun, ThreeMinutesOfMissesTellTheCauseOncePerRun) {
    for (const Fault& fault : Faults) {
        if (fault.cause == SightCause::NoGameWindow) continue;  // a run without a window stops at once
        SCOPED_TRACE(fault.name);
        BotOnGame g;
        Healthy(g);
        fault.apply(g);
        MeasureGameWindow(g);
        StartSightWatch();
        const std::string line = LongMissLinePrefix;
        int64_t firstSaid = -1;
        const int64_t start = platform::MonotonicMs();
        // Long enough for a second three minutes: the cause is not said again.
        g.Run(LookForThePanel, 7 * Minute, [&] {
            for (const std::string& l : g.log.all())
                if (firstSaid < 0 && l.rfind(line, 0) == 0) firstSaid = platform::MonotonicMs() - start;
            return false;
        });
        int lines = 0;
        for (const std::string& l : g.log.all()) {
            if (l.rfind(line, 0) != 0) continue;
            ++lines;
            EXPECT_NE(l.find(CauseFix(fault.cause)), std::string::npos) << l;
        }
        EXPECT_EQ(lines, 1);
        EXPECT_GE(firstSaid, 3 * Minute);
        EXPECT_LE(firstSaid, 3 * Minute + 15'000);
        EXPECT_EQ(FixesSaid(g), std::vector<SightCause>{fault.cause});
    }
}

TEST(SightWatchDuringARun, MissesOnAHealthyGameSayNothingAndAFindStartsTheCountAgain) {
    BotOnGame g;
    Healthy(g);
    StartSightWatch();
    g.Run(LookForThePanel, 7 * Minute);
    for (const std::string& l : g.log.all()) EXPECT_EQ(l.rfind(LongMissLinePrefix, 0), std::string::npos) << l;

    // Zoomed: one find two and a half minutes in starts the three minutes again.
    BotOnGame z;
    Healthy(z);
    sim::ZoomGamePage(z.browser, 125);
    MeasureGameWindow(z);
    StartSightWatch();
    const int64_t start = platform::MonotonicMs();
    int64_t said = -1;
    z.Run(
        [] {
            WatchSearchesOfThisThread();
            const int64_t begin = platform::MonotonicMs();
            bool foundOnce = false;
            for (;;) {
                Point at;
                if (!foundOnce && platform::MonotonicMs() - begin >= 150'000) {
                    // A piece of what the window shows now is found where it shows.
                    Rect whole;
                    PixelImage shown;
                    ASSERT_TRUE(CaptureImage(GameWindow.load(), whole, shown));
                    PixelImage piece;
                    piece.resize(12, 12);
                    for (int y = 0; y < 12; ++y)
                        for (int x = 0; x < 12; ++x) piece.row(y)[x] = shown.row(130 + y)[800 + x] | 0x080808;
                    foundOnce = FindPicture(MakePictureTemplate(piece), {}, at);
                    ASSERT_TRUE(foundOnce);
                }
                FindText(TopHalfRect(), "活跃度", false, at);
                Delay(10'000);
            }
        },
        7 * Minute,
        [&] {
            for (const std::string& l : z.log.all())
                if (said < 0 && l.rfind(LongMissLinePrefix, 0) == 0) said = platform::MonotonicMs() - start;
            return false;
        });
    EXPECT_GE(said, 150'000 + 3 * Minute);
    EXPECT_LE(said, 150'000 + 3 * Minute + 15'000);
}
