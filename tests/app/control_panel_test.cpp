/*
 * Exercises the control panel through the PanelFixture: the control table and its defaults, the
 * select-all and all-dailies boxes, edit boxes parsed into globals with one log line each, and
 * clicks mirrored into global flags. It then checks closing the window: a running routine and a
 * fill blocked on the UI thread are stopped before settings are saved. Queued miss pictures are
 * written, while a stalled picture writer neither delays the close beyond its bound nor accepts
 * new pictures. The last case runs the self-check button with and without a run in progress.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <fstream>
#include <set>

#include "app/core/control_table.h"
#include "app/core/log_file.h"
#include "app/core/startup.h"
#include "engine/click_helpers.h"
#include "engine/game_globals.h"
#include "engine/recognition_pictures.h"
#include "engine/run_control.h"
#include "engine/text_search.h"
#include "gamewindow/settings_globals.h"
#include "gamewindow/window_globals.h"
#include "platform/sim/sim_desktop.h"
#include "run/button_runs.h"
#include "run/run_fixture.h"
#include "run/sight_check.h"
#include "sim/game_browser.h"

using testing_support::PanelFixture;

namespace {

using ControlPanel = PanelFixture;

// The seventeen boxes that select-all ticks and clears together.
const std::vector<std::string> SelectAllSet = {
    "选择框_经验副本", "选择框_金钱宝库", "选择框_时装幻街", "选择框_宠物仙境", "选择框_羽翼神域", "选择框_星宫遗迹",
    "选择框_磨练之塔", "选择框_冰寒绝境难", "选择框_冰寒绝境精", "选择框_冰寒绝境普", "选择框_塔防法阵普",
    "选择框_塔防法阵精", "选择框_塔防法阵难", "选择框_连斩之王", "选择框_初级材料", "选择框_中级材料", "选择框_高级材料",
};
// Boxes outside select-all, set beforehand to show that select-all leaves them untouched.
const std::vector<std::string> NotInSelectAll = {
    "选择框_情深深组", "选择框_海贼世界", "选择框_时空幻境", "选择框_双煞镜穴普组", "选择框_魔神塔防难组",
};
// The seven boxes that the all-dailies box greys out.
const std::vector<std::string> SevenDailies = {
    "选择框_每日珍品", "选择框_每日屠魔", "选择框_每日进修", "选择框_每日循环", "选择框_每日公会", "选择框_每周循环", "选择框_每日悬赏",
};

}  // namespace

TEST_F(ControlPanel, TableHoldsEveryControlOnceWithItsDefaults) {
    std::set<std::string> names;
    // set::insert returns false for a name already present, so any duplicate control is reported
    // by name.
    for (const ControlSpec& control : ControlTable()) EXPECT_TRUE(names.insert(control.name).second) << control.name;
    struct Default {
        const char* name;
        bool ticked;
        const char* text;
    };
    const Default defaults[] = {
        {"选择框_后台浏览器", true, "后台浏览器"}, {"选择框_循环执行", true, "<-循环挂机"},
        {"选择框_记忆配置", true, "记忆配置"},     {"单选框_每日循环提升", true, "只在每日循环10,20环提升奖励"},
        {"单选框2", true, "12万银两结束（60级以下）"}, {"单选框_不刷新", true, "不刷新"},
        {"编辑框_丰厚度", false, "5"},              {"编辑框_副死次", false, "3"},
        {"编辑框1", false, "3"},                    {"编辑框2", false, "4"},
        {"编辑框_喊话时间间隔", false, "30"},       {"按钮_开始挂机", false, "开始挂机"},
        {"选择框_靠边", false, "靠边"},             {"选择框_经验副本", false, "经验试炼"},
        {"选择框_保存识别截图", false, "保存识别截图"},
    };
    for (const Default& d : defaults) {
        EXPECT_EQ(IsTicked(d.name), d.ticked) << d.name;
        EXPECT_EQ(ControlText(d.name), d.text) << d.name;
    }
    EXPECT_EQ(RewardUpgradeMode, RewardUpgrade::Rings);
}

TEST_F(ControlPanel, SelectAllSetsSeventeenBoxesAndLeavesTheOthersAsTheyWere) {
    // Running the round with the outside boxes all clear and then all ticked catches select-all
    // setting them or clearing them.
    for (bool otherState : {false, true}) {
        for (const std::string& box : NotInSelectAll) SetTicked(box, otherState);
        ClickControl("选择框_一键选择所有");
        for (const std::string& box : SelectAllSet) EXPECT_TRUE(IsTicked(box)) << box;
        ClickControl("选择框_一键选择所有");
        for (const std::string& box : SelectAllSet) EXPECT_FALSE(IsTicked(box)) << box;
        for (const std::string& box : NotInSelectAll) EXPECT_EQ(IsTicked(box), otherState) << box;
    }
}

TEST_F(ControlPanel, AllDailiesBoxGreysTheSevenAndKeepsTheirTicks) {
    SetTicked("选择框_每日珍品", true);
    SetTicked("选择框_每周循环", true);
    // Two of the seven are ticked first, to show that greying keeps their ticks and ungreying
    // keeps the others clear.
    ClickControl("选择框_完成所有日常");
    for (const std::string& box : SevenDailies) EXPECT_FALSE(IsControlEnabled(box)) << box;
    ClickControl("选择框_每日屠魔");  // a greyed box takes no clicks
    EXPECT_FALSE(IsTicked("选择框_每日屠魔"));
    ClickControl("选择框_完成所有日常");
    for (const std::string& box : SevenDailies) EXPECT_TRUE(IsControlEnabled(box)) << box;
    EXPECT_TRUE(IsTicked("选择框_每日珍品"));
    EXPECT_TRUE(IsTicked("选择框_每周循环"));
    EXPECT_FALSE(IsTicked("选择框_每日循环"));
}

TEST_F(ControlPanel, NumberBoxesSetTheirGlobalAndLogEachChangeOnce) {
    struct Case {
        const char* text;
        int32_t value;
    };
    // Parsing keeps a leading number ("12abc" gives 12), gives 0 for text with no digits or for
    // empty text, accepts a leading space and minus sign, and clamps overflow to INT_MAX.
    const Case cases[] = {{"5", 5}, {"abc", 0}, {"12abc", 12}, {"", 0}, {" -3", -3}, {"99999999999", INT_MAX}};
    for (const Case& c : cases) {
        ResetActivityLog();
        EditControlText("编辑框_副死次", c.text);
        EXPECT_EQ(DeathLimit, c.value) << c.text;
        // The log is reset per case, so exactly one line means the edit logs once. The second
        // box's line is then checked as the last line.
        ASSERT_EQ(ActivityLogLines().size(), 1u) << c.text;
        EXPECT_NE(ActivityLogLines()[0].find("]副本死亡最大次数设置为:" + std::to_string(c.value)), std::string::npos);

        EditControlText("编辑框_丰厚度", c.text);
        EXPECT_EQ(RewardThreshold, c.value) << c.text;
        EXPECT_NE(ActivityLogLines().back().find("]提示奖励代码段设置开关:" + std::to_string(c.value)), std::string::npos);
    }
}

TEST_F(ControlPanel, ClicksMirrorTheirControlsIntoGlobals) {
    // Each pair of radio buttons is exclusive: ticking one clears its partner and sets the
    // mirrored enum or flag.
    ClickControl("单选框1");
    EXPECT_EQ(RewardUpgradeMode, RewardUpgrade::Threshold);
    EXPECT_FALSE(IsTicked("单选框_每日循环提升"));
    ClickControl("单选框_每日循环提升");
    EXPECT_EQ(RewardUpgradeMode, RewardUpgrade::Rings);
    EXPECT_FALSE(IsTicked("单选框1"));

    ClickControl("单选框_24万");
    EXPECT_TRUE(TradeLimitFlag);
    EXPECT_FALSE(IsTicked("单选框2"));
    ClickControl("单选框2");
    EXPECT_FALSE(TradeLimitFlag);

    struct Flag {
        const char* box;
        std::function<bool()> global;
    };
    const Flag flags[] = {
        {"选择框_自动喊话", [] { return AutoShoutFlag.load(); }},
        {"选择框1", [] { return ReportOnlyFlag.load(); }},
        {"选择框_无限飞", [] { return 选择框_无限飞.load(); }},
        {"选择框4", [] { return ForegroundFlag.load(); }},
        {"选择框_保存识别截图", [] { return RecognitionPicturesOn(); }},
    };
    // Each box is clicked twice, so the global has to follow both the tick and the untick.
    for (const Flag& f : flags) {
        ClickControl(f.box);
        EXPECT_TRUE(f.global()) << f.box;
        ClickControl(f.box);
        EXPECT_FALSE(f.global()) << f.box;
    }
    EditControlText("编辑框_喊话内容1", "组队来");
    EXPECT_EQ(ShoutText.get(), "组队来");
}

// Closing the window while a run goes on and the one-click fill waits on the UI thread: both are
// stopped before the program ends, and the settings are saved after that.
TEST_F(ControlPanel, CloseStopsTheRunAndTheFillOnTheUiThreadFirst) {
    // A one-minute routine keeps the run busy, and the half-second sleep gives the dispatcher
    // thread time to start.
    TickOnly({"选择框_循环执行", "选择框_每日珍品", "选择框_记忆配置"});
    routineMs = 60'000;
    ClickControl("按钮_开始挂机");
    platform::SleepMs(500);
    ASSERT_TRUE(IsRunThreadRunning(DispatcherThread.get()));

    std::atomic<bool> fillEnded{false};
    // This thread stands for the fill: an hour-long stoppable delay that only the close can end.
    platform::Thread ui = platform::StartThread([&] {
        RunStoppableHere([] { Delay(3'600'000); });  // as the fill waits inside its rounds
        fillEnded = true;
    });
    platform::SleepMs(500);
    // A box ticked after the run starts; finding it in the saved file shows that the settings were
    // saved during the close.
    ClickControl("选择框_宠物天堂");

    const int64_t closedAt = platform::MonotonicMs();
    ControlWindowCloseRequest();
    // Closing has to return within 100 ms even though the fill would wait an hour.
    EXPECT_LT(platform::MonotonicMs() - closedAt, 100);
    EXPECT_FALSE(IsRunThreadRunning(DispatcherThread.get()));
    ui.Join();
    EXPECT_TRUE(fillEnded);
    const std::vector<std::string> lines = ActivityLogLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("关闭程序,已停止挂机"), std::string::npos) << lines.back();
    std::ifstream saved(folder + "/program/Tarnu_kqpdn.ini", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(saved)), {});
    EXPECT_NE(text.find("选择框_宠物天堂=1"), std::string::npos) << text;
}

// Closing with pictures of misses still waiting for their writer: they are written before the
// program ends, and the writer ends with it. A writer held up (a slow disk) does not hold up the
// close, and takes no new picture while it finishes.
TEST_F(ControlPanel, CloseWritesTheQueuedMissPicturesAndEndsTheirWriter) {
    // While slowDisk is set, painting the window blocks on diskFree, which stalls the picture
    // writer.
    std::atomic<bool> slowDisk{false};
    platform::Event diskFree;
    sim::WindowSpec shape;
    shape.className = "GameWindow";
    shape.rect = {0, 0, 200, 120};
    const platform::WindowHandle game = desktop.AddWindow(shape);
    desktop.SetPainter(game, [&](PixelImage& client) {
        if (slowDisk) diskFree.Wait();  // the writer's picture of the window stands for its disk
        for (int y = 0; y < client.height; ++y)
            for (int x = 0; x < client.width; ++x) client.at(x, y) = 0x283848;
    });
    GameWindow = game;
    const std::string pictures = folder + "/pictures";
    SetRecognitionPictureFolder(pictures);
    SetRecognitionPictures(true);
    Point at;
    // Each failed search queues a miss picture. Its file name is cut from the log note, from
    // "miss-" up to the closing bracket.
    auto queueMisses = [&] {
        std::vector<std::string> names;
        for (int i = 0; i < 3; ++i) {
            EXPECT_FALSE(FindText({}, "领取", false, at));
            const std::string note = MissPicture();
            const size_t start = note.find("miss-");
            if (start != std::string::npos) names.push_back(note.substr(start, note.find(']') - start));
        }
        EXPECT_EQ(names.size(), 3u);
        return names;
    };
    auto allWritten = [&](const std::vector<std::string>& names) {
        for (const std::string& name : names)
            if (!platform::FileExists(platform::PathInFolder(pictures, name))) return false;
        return true;
    };

    const std::vector<std::string> quick = queueMisses();
    ControlWindowCloseRequest();
    EXPECT_TRUE(allWritten(quick)) << "written before the close returned";

    // Queued again after the close, as at the next start of the program: a new writer.
    const std::vector<std::string> slow = queueMisses();
    // A miss left without a picture, so that MissPicture can be asked for one after the close.
    EXPECT_FALSE(FindText({}, "领取", false, at));  // one more miss, not yet given a picture
    slowDisk = true;
    const int64_t closedAt = platform::MonotonicMs();
    ControlWindowCloseRequest();
    // The close returns within twice CloseStopWaitMs even though the writer is held up.
    EXPECT_LE(platform::MonotonicMs() - closedAt, 2 * CloseStopWaitMs);
    EXPECT_EQ(MissPicture(), "") << "no picture is queued while the writer is on its way out";
    // Releasing the stall lets the writer finish the three queued pictures and end.
    diskFree.Set();
    EXPECT_TRUE(EndLifelongWorkers(CloseStopWaitMs));
    EXPECT_TRUE(allWritten(slow));

    // The recognition settings and game window are reset so that later tests start from defaults.
    SetRecognitionPictures(false);
    SetRecognitionPictureFolder("");
    GameWindow = 0;
}

// The self-check button works with or without a run: its lines end in the verdict, its picture lies
// beside the log, and a run going on goes on.
TEST_F(ControlPanel, SelfCheckButtonChecksWithOrWithoutARun) {
    auto game = sim::NewGame();
    sim::GameBrowser browser = sim::OpenGameBrowser(desktop, game, sim::BrowserKind::InternetExplorer, 1000, 600);
    GameWindow = browser.gameWindow;
    GameRect.set({0, 0, 1000, 600});
    // Counts the self-check pictures in the log folder. The size check guards the suffix compare
    // against names shorter than ".png".
    const auto pictures = [] {
        size_t n = 0;
        for (const platform::FolderFile& f : platform::FilesInFolder(LogFileFolder()))
            n += f.name.rfind("识别自检-", 0) == 0 && f.name.size() > 4 && f.name.compare(f.name.size() - 4, 4, ".png") == 0;
        return n;
    };
    const auto check = [&] {
        const size_t picturesBefore = pictures();
        ClickControl("按钮_识别自检");
        // Polls up to 100 times at 100 ms intervals, so the check has about ten seconds to finish.
        for (int k = 0; k < 100 && ButtonRoutineRunning("按钮_识别自检"); ++k) platform::SleepMs(100);
        EXPECT_FALSE(ButtonRoutineRunning("按钮_识别自检"));
        const std::vector<std::string> lines = ActivityLogLines();
        ASSERT_FALSE(lines.empty());
        EXPECT_NE(lines.back().find(SelfCheckAllWell), std::string::npos) << lines.back();
        EXPECT_EQ(pictures(), picturesBefore + 1);
    };
    EXPECT_EQ(ControlText("按钮_识别自检"), "识别自检");
    check();

    TickOnly({"选择框_每日珍品"});
    // An hour-long routine keeps the run going, so the second check happens during a run.
    routineMs = 3'600'000;
    ClickControl("按钮_开始挂机");
    platform::SleepMs(1000);
    platform::SleepMs(1000);  // a second apart: the picture's name has the time to the second
    check();
    // The self-check must leave the run it interrupted still running.
    EXPECT_TRUE(IsRunThreadRunning(DispatcherThread.get()));
    GameWindow = 0;
}
