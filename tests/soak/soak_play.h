// The soak: unattended play of the whole program (control panel, run controller, every routine,
// the watcher, auto-shout and the quiz) against the simulated game for hours of game time, with
// seeded faults, in virtual time. A watchdog looks for stuck loops, and the game's own record
// tells what every routine got done, judged for each game day against what the game's rules had
// the day owe (soak_day.h).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace soak {

struct Options {
    uint64_t seed = 1;
    double hours = 3;
    int lostClickPercent = 5;
    int64_t rssGrowthLimitMb = 96;  // after the first game hour
    int64_t heapGrowthLimitMb = 16; // memory the program holds allocated, after the first game hour
    bool printProgress = false;     // a line per game hour on stdout
    bool keepFolder = false;        // keep the log file and the game's events (events.txt) for a look
    // With a kept folder: the game's screen saved as a picture (pictures/) this often and at each
    // problem; 0: at problems only.
    int pictureEveryMinutes = 60;
    // With a kept folder: the program's own pictures of the misses it acts on (its "保存识别截图"
    // box), beside its log file. Slow: every such miss is drawn and written.
    bool missPictures = false;
    int width = 1000;  // the game window's client size
    int height = 600;
};

// What the routines got done, counted from the game's own events.
struct Figures {
    std::map<std::string, int> rings;  // per quest chain, by its name
    int escorts = 0;
    int tradeRuns = 0;
    int dungeons = 0;          // dungeon floors cleared
    int quizAnswers = 0;       // right choices
    int petStages = 0;
    int storySteps = 0;
    int bossesJoined = 0;
    int mapEventsJoined = 0;
    int bagGiftsUsed = 0;
    int chestsClosed = 0;
    int noticesClosed = 0;
    int shouts = 0;            // chat lines the auto-shout sent
    int timedEvents() const { return bossesJoined + mapEventsJoined + bagGiftsUsed + chestsClosed; }
    int ringsTotal() const;
};

struct Result {
    uint64_t seed = 0;
    double hours = 0;
    Figures figures;
    std::vector<Figures> days;           // per game day (between run starts)
    std::vector<std::string> dayOwes;    // per game day: its span and what it owed, against what was done
    std::vector<std::string> faults;     // what was done to the game, "hh:mm what"
    std::vector<std::string> problems;   // stuck loops, a day's shortfalls, memory, log file: empty when all is well
    std::vector<std::string> quizzes;    // each quiz the game showed: its answers and presses
    int64_t logLines = 0;
    int64_t rssStartKb = 0;              // after the warm-up
    int64_t rssPeakKb = 0;
    int64_t rssEndKb = 0;
    int64_t heapStartKb = 0;             // allocated and not freed, after the warm-up (0: not known)
    int64_t heapPeakKb = 0;
    int64_t logFileBytes = 0;
    double realSeconds = 0;
    std::string folder;                  // where the log file and events.txt are, when kept
};

Result Play(const Options& options);

// One line per figure, for the test's output and the script.
std::vector<std::string> Report(const Result& result);

}  // namespace soak
