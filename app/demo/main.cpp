// quillet-demo: the bot against the simulated Velmora game in a simulated game browser, headless.
// Prints the activity log as it is written, leaves a PNG of the game window at the end (and, when
// asked, the run report), and prints the game's state at the end as its last lines.
#include <cstdio>
#include <filesystem>

#include "app/demo/demo_activities.h"
#include "app/demo/demo_options.h"
#include "app/demo/demo_pictures.h"
#include "app/demo/demo_report.h"
#include "app/demo/demo_summary.h"
#include "engine/activity_log.h"
#include "engine/engine.h"
#include "gamewindow/window_globals.h"
#include "gamewindow/window_search.h"
#include "platform/sim/virtual_clock.h"
#include "sim/game_browser.h"
#include "sim/scenarios.h"

namespace {

// Prints each parse error, then the usage text and a line per activity (name padded to 12, then
// what it does); all of it goes to stdout with exit status 0 when help was asked, and to stderr
// with status 2 otherwise.
int Usage(const DemoOptions& options) {
    for (const std::string& e : options.errors) std::fprintf(stderr, "quillet-demo: %s\n", e.c_str());
    std::fputs(DemoUsage(), options.help ? stdout : stderr);
    for (const DemoActivity& a : DemoActivities()) std::fprintf(options.help ? stdout : stderr, "    %-12s %s\n", a.name, a.what);
    return options.help ? 0 : 2;
}

}  // namespace

int main(int argc, char** argv) {
    DemoOptions options = ParseDemoOptions(argc, argv);
    // Every named activity is checked before anything starts, so a misspelt name ends the run
    // through Usage instead of reaching the dereference of FindDemoActivity's result in the run
    // loop.
    for (const std::string& name : options.activities)
        if (!FindDemoActivity(name)) options.errors.push_back("unknown activity \"" + name + "\"");
    if (options.help || !options.errors.empty()) return Usage(options);
    if (options.realTime) sim::SetRealTime(true);

    sim::SimDesktop desktop;
    sim::DesktopScope scope(desktop);
    auto game = sim::NewGame();
    sim::ChangeGame(*game, sim::MorningOfTheDay);
    sim::OpenGameBrowser(desktop, game, options.chromeEdition ? sim::BrowserKind::Chrome : sim::BrowserKind::InternetExplorer);
    RunRecord record;
    // Only added lines matter here: each is echoed and flushed at once, so the output keeps pace
    // with the run, and recorded with its time for the report.
    SetActivityLogListener([&record](LogChange change, const std::string& line) {
        if (change != LogChange::LineAdded) return;
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
        record.AddLine(line);
    });
    // The trace is kept only for the report; the recognition pictures are saved for the report or
    // when asked for alone, into their folder under the output folder.
    if (options.report) SetRecognitionTrace(true);
    if (options.report || options.recognitionPictures) {
        SetRecognitionPictureFolder(platform::PathInFolder(options.outputFolder, RecognitionPictureFolderName));
        SetRecognitionPictures(true);
    }

    // 1 stands for the Chrome edition and 0 for Internet Explorer, the same choice as the browser
    // opened above.
    BrowserEdition = options.chromeEdition ? 1 : 0;
    if (!FindGameWindowOnce()) {
        std::fprintf(stderr, "quillet-demo: the game window was not found\n");
        return 1;
    }
    // The game rectangle is taken from the found window's client area before the templates are
    // prepared.
    Rect client;
    platform::GetClientArea(GameWindow, client);
    GameRect.set(client);
    PrepareTemplates();

    // Take part in the virtual schedule before the picture thread starts, so that the clock
    // waits for this thread's delays instead of running ahead to the picture thread's wake-up.
    platform::SleepMs(0);
    PeriodicPictures pictures;
    StartPeriodicPictures(pictures, options.outputFolder, options.pictureEverySeconds,
                          [&record](const std::string& path, int seconds) {
                              record.AddPicture(path, "the game window after " + std::to_string(seconds) + " s");
                          });
    // With no activities named, those marked byDefault run, in the table's order.
    if (options.activities.empty())
        for (const DemoActivity& a : DemoActivities())
            if (a.byDefault) options.activities.push_back(a.name);
    for (const std::string& name : options.activities) {
        FindDemoActivity(name)->run(*game);
        // The per-activity pictures are taken only for the report; an empty path means none was
        // written, and nothing is recorded.
        if (!options.report) continue;
        const std::string path = WriteGamePicture(options.outputFolder, "after-" + name + ".png");
        if (!path.empty()) record.AddPicture(path, "the game window after " + name);
    }
    // Both kinds of picture are finished before the final one, and before the saved miss pictures
    // are listed for the report.
    StopPeriodicPictures(pictures);
    WaitForRecognitionPictures();

    const std::string path = WriteGamePicture(options.outputFolder, "game-final.png");
    // Without the final picture the run fails with status 1, before any report or summary.
    if (path.empty()) {
        std::fprintf(stderr, "quillet-demo: the picture of the game window could not be written\n");
        return 1;
    }
    std::printf("picture of the game window: %s\n", path.c_str());
    record.AddPicture(path, "the game window at the end");

    // The end state is read once and serves both the report and the last printed lines.
    const std::vector<std::string> summary = GameSummary(sim::ReadGame(*game));
    int status = 0;
    if (options.report) {
        for (const SavedMissPicture& miss : SavedMissPictures()) record.AddMissPicture(miss);
        std::error_code error;
        // The error_code overload leaves an error in error instead of throwing; the default is
        // report.html in the output folder.
        const std::string report = std::filesystem::absolute(options.reportPath.empty()
                                                                  ? std::filesystem::path(options.outputFolder) / "report.html"
                                                                  : std::filesystem::path(options.reportPath),
                                                              error)
                                       .string();
        // A failed write sets status 1, yet the summary lines are still printed.
        if (WriteRunReport(report, record, {options.activities, summary, RecognitionTrace()})) {
            std::printf("run report: %s\n", report.c_str());
        } else {
            std::fprintf(stderr, "quillet-demo: the run report could not be written to %s\n", report.c_str());
            status = 1;
        }
    }
    for (const std::string& line : summary) std::printf("game at the end: %s\n", line.c_str());
    return status;
}
