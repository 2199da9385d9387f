// quillet-demo: the bot against the simulated Velmora game in a simulated game browser, headless.
// Prints the activity log as it is written and leaves a PNG of the game window at the end.
#include <cstdio>

#include "app/demo/demo_activities.h"
#include "app/demo/demo_options.h"
#include "app/demo/demo_pictures.h"
#include "engine/activity_log.h"
#include "engine/engine.h"
#include "gamewindow/window_globals.h"
#include "gamewindow/window_search.h"
#include "platform/sim/virtual_clock.h"
#include "sim/game_browser.h"
#include "sim/scenarios.h"

namespace {

// The game as a player leaves it in the morning: the daily loop under way, the main quest open.
void MorningGame(sim::GameState& s) {
    sim::StandardPanel(s);
    sim::DailyLoopAccepted(s, 3, 20, 2);
    sim::TrackQuest(s, "主", "主线任务", 1, 1);
    sim::SetDailyDone(s, "珍", 20);
}

int Usage(const DemoOptions& options) {
    for (const std::string& e : options.errors) std::fprintf(stderr, "quillet-demo: %s\n", e.c_str());
    std::fputs(DemoUsage(), options.help ? stdout : stderr);
    for (const DemoActivity& a : DemoActivities()) std::fprintf(options.help ? stdout : stderr, "    %-12s %s\n", a.name, a.what);
    return options.help ? 0 : 2;
}

}  // namespace

int main(int argc, char** argv) {
    DemoOptions options = ParseDemoOptions(argc, argv);
    for (const std::string& name : options.activities)
        if (!FindDemoActivity(name)) options.errors.push_back("unknown activity \"" + name + "\"");
    if (options.help || !options.errors.empty()) return Usage(options);
    if (options.realTime) sim::SetRealTime(true);

    sim::SimDesktop desktop;
    sim::DesktopScope scope(desktop);
    auto game = sim::NewGame();
    sim::ChangeGame(*game, MorningGame);
    sim::OpenGameBrowser(desktop, game, options.chromeEdition ? sim::BrowserKind::Chrome : sim::BrowserKind::InternetExplorer);
    SetActivityLogListener([](LogChange change, const std::string& line) {
        if (change == LogChange::LineAdded) std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    });

    BrowserEdition = options.chromeEdition ? 1 : 0;
    if (!FindGameWindowOnce()) {
        std::fprintf(stderr, "quillet-demo: the game window was not found\n");
        return 1;
    }
    Rect client;
    platform::GetClientArea(GameWindow, client);
    GameRect.set(client);
    PrepareTemplates();

    // Take part in the virtual schedule before the picture thread starts, so that the clock
    // waits for this thread's delays instead of running ahead to the picture thread's wake-up.
    platform::SleepMs(0);
    PeriodicPictures pictures;
    StartPeriodicPictures(pictures, options.outputFolder, options.pictureEverySeconds);
    if (options.activities.empty())
        for (const DemoActivity& a : DemoActivities())
            if (a.byDefault) options.activities.push_back(a.name);
    for (const std::string& name : options.activities) FindDemoActivity(name)->run(*game);
    StopPeriodicPictures(pictures);

    const std::string path = WriteGamePicture(options.outputFolder, "game-final.png");
    if (path.empty()) {
        std::fprintf(stderr, "quillet-demo: the picture of the game window could not be written\n");
        return 1;
    }
    std::printf("picture of the game window: %s\n", path.c_str());
    return 0;
}
