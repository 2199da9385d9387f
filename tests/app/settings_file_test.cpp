/*
 * Checks the settings file: closing the control window saves ticks, radio choices and texts, and a
 * restart, made of ResetActivityLog, ClearControls and CreateControlPanel, restores them along
 * with the globals and greyed boxes that follow them. Damaged, binary or oversized files load what
 * they can and log one line about the rest, a program folder that cannot be written sends the file
 * to application data, and a cleared remember box keeps only that choice. The helpers read and
 * write files in binary so the bytes checked are exactly those on disk.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "app/core/log_file.h"
#include "app/core/settings_file.h"
#include "gamewindow/settings_globals.h"
#include "routines/daily/trade_runs.h"
#include "run/run_fixture.h"

using testing_support::PanelFixture;

namespace {

struct SettingsFileTest : PanelFixture {
    void WriteText(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
    std::string ReadText(const std::string& path) {
        std::ifstream file(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), {});
    }
    // The program ends and starts again.
    void Restart() {
        ResetActivityLog();
        ClearControls();
        CreateControlPanel();
    }
    std::vector<std::string> LogLinesContaining(const std::string& part) {
        std::vector<std::string> found;
        for (const std::string& line : ActivityLogLines())
            if (line.find(part) != std::string::npos) found.push_back(line);
        return found;
    }
};

}  // namespace

TEST_F(SettingsFileTest, TicksChoicesAndTextsComeBackAfterARestart) {
    ClickControl("选择框_情深深组");
    ClickControl("选择框_循环执行");  // cleared
    ClickControl("单选框1");
    ClickControl("选择框_完成所有日常");
    ClickControl("选择框_自动喊话");
    EditControlText("编辑框_副死次", "7");
    EditControlText("编辑框_喊话内容1", "来人=组队 [急]");
    // Saving happens on the close request; the file then exists in the program folder.
    ControlWindowCloseRequest();
    EXPECT_TRUE(std::filesystem::exists(folder + "/program/Tarnu_kqpdn.ini"));

    // These globals are set to other values before the restart, so the checks after it show they
    // were set again from the restored controls.
    DeathLimit = 0;
    AutoShoutFlag = false;
    RewardUpgradeMode = RewardUpgrade::Rings;
    Restart();
    EXPECT_TRUE(IsTicked("选择框_情深深组"));
    EXPECT_FALSE(IsTicked("选择框_循环执行"));
    EXPECT_TRUE(IsTicked("单选框1"));
    EXPECT_FALSE(IsTicked("单选框_每日循环提升"));
    EXPECT_EQ(ControlText("编辑框_副死次"), "7");
    EXPECT_EQ(ControlText("编辑框_喊话内容1"), "来人=组队 [急]");
    // This box was never edited and reads "5" after the restart.
    EXPECT_EQ(ControlText("编辑框_丰厚度"), "5");
    // The globals and greyed boxes follow the restored controls.
    EXPECT_EQ(DeathLimit, 7);
    EXPECT_TRUE(AutoShoutFlag);
    EXPECT_EQ(ShoutText.get(), "来人=组队 [急]");
    // Rings before the restart, so Threshold here can only come from the restored radio choice.
    EXPECT_EQ(RewardUpgradeMode, RewardUpgrade::Threshold);
    // Greying is worked out again from the restored ticks, so this box comes back disabled.
    EXPECT_FALSE(IsControlEnabled("选择框_每日珍品"));
    // A file with no bad lines logs nothing while loading.
    EXPECT_TRUE(ActivityLogLines().empty()) << "a good file loads without a word";
}

TEST_F(SettingsFileTest, DamagedFileLoadsWhatItCanAndSaysWhatItSkipped) {
    const std::string path = folder + "/program/Tarnu_kqpdn.ini";
    WriteText(path, std::string("\xEF\xBB\xBF[Quillet]\r\n") +
                        "选择框_跑商=1\r\n"             // 2 good
                        "this is no setting\r\n"       // 3 skipped
                        "选择框_不存在=1\r\n"           // 4 unknown key
                        "选择框_海贼世界=yes\r\n"       // 5 bad value
                        "编辑框_副死次=\xFF\xFE\r\n"    // 6 not UTF-8
                        "按钮_开始挂机=停止挂机\r\n"    // 7 buttons are not settings
                        "\r\n; comment\r\n"
                        "编辑框1=9\r\n"                 // 10 good
                        "选择框_星耀=1");               // 11 good, cut off without a line end
    Restart();
    EXPECT_TRUE(IsTicked("选择框_跑商"));
    EXPECT_EQ(ControlText("编辑框1"), "9");
    EXPECT_TRUE(IsTicked("选择框_星耀"));
    EXPECT_FALSE(IsTicked("选择框_海贼世界"));
    EXPECT_EQ(ControlText("编辑框_副死次"), "3");
    EXPECT_EQ(ControlText("按钮_开始挂机"), "开始挂机");
    const std::vector<std::string> said = LogLinesContaining("无法识别");
    // All skipped lines share one log line, giving their count (5) and their numbers.
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].find("5行"), std::string::npos) << said[0];
    EXPECT_NE(said[0].find("3,4,5,6,7"), std::string::npos) << said[0];
}

TEST_F(SettingsFileTest, BinaryOrHugeFilesNeverBreakTheStart) {
    const std::string path = folder + "/program/Tarnu_kqpdn.ini";
    std::string binary;
    // 5000 bytes from a fixed formula, so the file is the same on every run.
    for (int i = 0; i < 5000; ++i) binary.push_back(char((i * 131) % 256));
    WriteText(path, binary);
    Restart();
    EXPECT_EQ(ControlText("编辑框_副死次"), "3");
    EXPECT_EQ(LogLinesContaining("无法识别").size(), 1u);

    // A file longer than SettingsFileLimit is refused whole, even its good first line, with one
    // log line.
    WriteText(path, "选择框_跑商=1\r\n" + std::string(SettingsFileLimit, 'x'));
    Restart();
    EXPECT_FALSE(IsTicked("选择框_跑商"));
    EXPECT_EQ(LogLinesContaining("过大").size(), 1u);
}

TEST_F(SettingsFileTest, UnwritableProgramFolderFallsBackToApplicationData) {
    // This folder does not exist, so the save cannot go there and goes to application data.
    sim::SetProgramFolder(folder + "/missing-folder");
    ClickControl("选择框_宠物天堂");
    ControlWindowCloseRequest();
    EXPECT_TRUE(std::filesystem::exists(folder + "/appdata/Tarnu_kqpdn.ini"));
    // The path used is logged once.
    EXPECT_EQ(LogLinesContaining(folder + "/appdata/Tarnu_kqpdn.ini").size(), 1u);
    Restart();
    EXPECT_TRUE(IsTicked("选择框_宠物天堂"));
    // The log file follows the settings file to application data.
    EXPECT_EQ(LogFilePath(), folder + "/appdata/" + LogFileName);
}

// An old file stays in a program folder that can no longer be written: the saves go to the
// application-data copy, and every start must read that copy, not the old file.
TEST_F(SettingsFileTest, OldFileInAnUnwritableProgramFolderGivesWayToTheCopyThatIsSaved) {
    ClickControl("选择框_跑商");
    ControlWindowCloseRequest();
    ASSERT_TRUE(std::filesystem::exists(folder + "/program/Tarnu_kqpdn.ini"));
    // With a folder in the way of this name, no save can be written next to the old file.
    std::filesystem::create_directories(folder + "/program/Tarnu_kqpdn.ini.new");  // nothing new can be written there

    // The first restart reads the old file and clears 跑商; the second must read the saved copy or
    // 跑商 would come back ticked; then 宠物天堂 is ticked and saved.
    for (const char* box : {"选择框_跑商", "选择框_宠物天堂"}) {
        Restart();
        ClickControl(box);
        ControlWindowCloseRequest();
    }
    EXPECT_TRUE(std::filesystem::exists(folder + "/appdata/Tarnu_kqpdn.ini"));
    Restart();
    EXPECT_FALSE(IsTicked("选择框_跑商")) << "cleared at the last close";
    EXPECT_TRUE(IsTicked("选择框_宠物天堂"));
    EXPECT_EQ(LogFilePath(), folder + "/appdata/" + LogFileName);
}

// Clearing the remember box and closing leaves only that for the next start: the earlier saved
// tick is not restored.
TEST_F(SettingsFileTest, RememberBoxClearedKeepsOnlyThatForTheNextStart) {
    ClickControl("选择框_宠物天堂");
    ControlWindowCloseRequest();
    ClickControl("选择框_记忆配置");  // cleared
    ControlWindowCloseRequest();
    Restart();
    EXPECT_FALSE(IsTicked("选择框_宠物天堂"));
    EXPECT_FALSE(IsTicked("选择框_记忆配置"));
}

TEST_F(SettingsFileTest, TradeTargetFollowsTheRadioButtonShownAfterARestart) {
    const struct {
        const char* radio;
        int32_t target;
    } choices[] = {{"单选框_24万", 240000}, {"单选框2", 120000}};
    for (const auto& c : choices) {
        SCOPED_TRACE(c.radio);
        ClickControl(c.radio);
        ControlWindowCloseRequest();
        // Flipping the global shows the target after the restart comes from the restored radio
        // button, not from what the global held.
        TradeLimitFlag = !TradeLimitFlag;  // whatever the global held before the restart
        Restart();
        EXPECT_TRUE(IsTicked(c.radio));
        EXPECT_EQ(TradeMoneyTarget(), c.target);
    }
}
