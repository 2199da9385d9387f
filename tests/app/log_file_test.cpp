/*
 * Checks the activity log: each AppendLog line goes to the in-memory list shown in list box
 * "列表框1", prefixed with hour and minute, and to a log file prefixed with the full date and time. A
 * repeated line is kept once, the list is cleared on its hundredth call while the file keeps
 * everything, the file is rotated at LogFileLimit keeping one ".1" copy, and lines from several
 * threads all arrive whole. A list box connected late gets the earlier lines replayed, and a
 * program folder that cannot be written sends the log to application data.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <thread>

#include "app/core/log_file.h"
#include "engine/recognition_pictures.h"
#include "platform/sim/virtual_clock.h"
#include "run/run_fixture.h"

using testing_support::PanelFixture;

namespace {

struct LogFileTest : PanelFixture {
    // The file is read in binary and a trailing '\r' is dropped, so lines compare the same whether
    // they end in CRLF or LF.
    std::vector<std::string> FileLines(const std::string& path) {
        std::ifstream file(path, std::ios::binary);
        std::vector<std::string> lines;
        for (std::string line; std::getline(file, line);) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back(line);
        }
        return lines;
    }
};

}  // namespace

TEST_F(LogFileTest, LinesReachTheListBoxSelectionAndTheFile) {
    // The list prefix has unpadded hour and minute ("[9:5]"), while the file adds zero-padded date
    // and time in front of it ("09:05:07").
    sim::SetLocalTime({2026, 3, 4, 3, 9, 5, 7});
    AppendLog("甲");
    AppendLog("甲");
    AppendLog("乙");
    EXPECT_EQ(ActivityLogLines(), (std::vector<std::string>{"[9:5]甲", "[9:5]乙"}));
    // Two lines are kept, so index 1 is the last one.
    EXPECT_EQ(ControlSelection("列表框1"), 1) << "the last line is selected";
    EXPECT_EQ(FileLines(LogFilePath()), (std::vector<std::string>{"2026-03-04 09:05:07 [9:5]甲", "2026-03-04 09:05:07 [9:5]乙"}));
    // Three earlier calls plus these 97 make 100; only the line logged after the clear stays in
    // the list.
    for (int i = 0; i < 97; ++i) AppendLog("line " + std::to_string(i));  // the 100th call clears first
    EXPECT_EQ(ActivityLogLines().size(), 1u);
    EXPECT_EQ(ControlSelection("列表框1"), 0);
    // 2 lines plus 97 makes 99: the repeated "甲" never reached the file either.
    EXPECT_EQ(FileLines(LogFilePath()).size(), 99u) << "the file keeps everything";
}

// The window's list box is connected after the panel is built: what was logged meanwhile (a
// damaged settings file, a restored screensaver block) must be in it too, first and in order.
TEST_F(LogFileTest, ListBoxConnectedLateShowsTheLinesLoggedBeforeIt) {
    // The bad line makes panel creation log a line it cannot read, and the screensaver block logs
    // another, both before any list box exists.
    std::ofstream(folder + "/program/Tarnu_kqpdn.ini", std::ios::binary) << "[Quillet]\r\n坏行\r\n选择框_保持在线=1\r\n";
    // These three calls stand for a program restart that reads the file written above.
    ResetActivityLog();
    ClearControls();
    CreateControlPanel();
    const std::vector<std::string> logged = ActivityLogLines();
    ASSERT_EQ(logged.size(), 2u);
    EXPECT_NE(logged[0].find("无法识别"), std::string::npos);
    EXPECT_NE(logged[1].find("成功开启屏幕保护拦截"), std::string::npos);

    std::vector<std::string> shown;
    // Connecting replays the lines logged so far through the callback, and a Cleared change
    // empties the copy kept here.
    ConnectActivityLog([&](LogChange change, const std::string& line) {
        if (change == LogChange::Cleared) shown.clear();
        else shown.push_back(line);
    });
    AppendLog("之后");
    // Two replayed lines plus the new one make three.
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(shown.begin(), shown.begin() + 2), logged);
    EXPECT_NE(shown[2].find("之后"), std::string::npos);
    EXPECT_EQ(ControlSelection("列表框1"), 2);
    // Replaying to the list box writes nothing to the file again, so three lines means each one
    // once.
    EXPECT_EQ(FileLines(LogFilePath()).size(), 3u) << "each line once in the file";
}

// 1100 lines of over 1000 bytes each total more than one megabyte, so the file rotates at least
// once and only the latest previous part survives in ".1".
TEST_F(LogFileTest, FileIsRotatedAtOneMegabyteKeepingOnePrevious) {
    const std::string path = LogFilePath();
    const std::string filler(1000, 'x');
    for (int i = 0; i < 1100; ++i) AppendLog(std::to_string(i) + filler);
    const std::vector<std::string> previous = FileLines(path + ".1");
    const std::vector<std::string> current = FileLines(path);
    ASSERT_FALSE(previous.empty());
    EXPECT_LE(std::filesystem::file_size(path + ".1"), uint64_t(LogFileLimit));
    EXPECT_LE(std::filesystem::file_size(path), uint64_t(LogFileLimit));
    EXPECT_NE(current.back().find("1099" + filler), std::string::npos);
    EXPECT_NE(current.front().find("]" + std::to_string(1100 - current.size())), std::string::npos)
        << "the current file continues where the previous one ended";
}

// Four threads log 24 lines each at once; none may be lost, doubled or mixed with another.
TEST_F(LogFileTest, LinesFromFourThreadsAtOnceAreAllThereAndWhole) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < 24; ++i) AppendLog("thread " + std::to_string(t) + " line " + std::to_string(i));
        });
    for (std::thread& thread : threads) thread.join();
    std::set<std::string> expected;
    for (int t = 0; t < 4; ++t)
        for (int i = 0; i < 24; ++i) expected.insert("thread " + std::to_string(t) + " line " + std::to_string(i));
    auto texts = [](const std::vector<std::string>& lines) {
        std::set<std::string> found;
        // Everything up to the first ']' is the time prefix; the texts here contain no ']'.
        for (const std::string& line : lines) found.insert(line.substr(line.find(']') + 1));
        return found;
    };
    EXPECT_EQ(texts(ActivityLogLines()), expected);
    EXPECT_EQ(texts(FileLines(LogFilePath())), expected);
    // A set hides doubles, so the count of 4 × 24 = 96 file lines checks that none was written
    // twice.
    EXPECT_EQ(FileLines(LogFilePath()).size(), 96u);
}

TEST_F(LogFileTest, ReadOnlyProgramFolderSendsTheLogToApplicationData) {
    // This folder does not exist, so nothing can be written there.
    sim::SetProgramFolder(folder + "/missing-folder");
    ResetActivityLog();
    ClearControls();
    CreateControlPanel();
    // Before anything is logged the picture folder still points into the program folder.
    EXPECT_EQ(RecognitionPictureFolder(), folder + "/missing-folder/" + RecognitionPictureFolderName);
    AppendLog("夜间记录");
    // The first AppendLog fails in the program folder and moves the log file to application data.
    EXPECT_EQ(LogFilePath(), folder + "/appdata/" + LogFileName);
    EXPECT_EQ(RecognitionPictureFolder(), folder + "/appdata/" + RecognitionPictureFolderName);  // next to it
    const std::vector<std::string> lines = FileLines(LogFilePath());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("夜间记录"), std::string::npos);
}
