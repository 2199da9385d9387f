// The frozen-game warning: one line when the window's picture stays the same for five minutes
// of clicking, none while it changes or while nothing is clicked.
#include <gtest/gtest.h>

#include <mutex>

#include "engine/activity_log.h"
#include "engine/click_helpers.h"
#include "engine/frozen_game.h"
#include "engine/run_control.h"
#include "engine_fixture.h"

using namespace engine_fixture;

namespace {

struct WarningTimes {
    std::mutex lock;
    std::vector<int64_t> ms;
    WarningTimes() {
        ResetActivityLog();
        ResetFrozenGameWatch();
        SetActivityLogListener([this](LogChange change, const std::string& line) {
            if (change != LogChange::LineAdded || line.find(FrozenGameLine) == std::string::npos) return;
            std::lock_guard<std::mutex> hold(lock);
            ms.push_back(platform::MonotonicMs());
        });
    }
    ~WarningTimes() { ResetActivityLog(); }
    std::vector<int64_t> all() {
        std::lock_guard<std::mutex> hold(lock);
        return ms;
    }
};

// Clicks every two seconds for `seconds`; `changeEvery` > 0 changes the picture that often.
void ClickFor(GameScreen& screen, int seconds, int changeEvery) {
    for (int t = 0; t < seconds; t += 2) {
        if (changeEvery > 0 && t % changeEvery == 0) screen.Show(Filled(100, 60, 0x101010u * uint32_t(1 + t / changeEvery % 8)));
        ClickAt({20, 20}, 0, 0, 0);
        Delay(2000);
    }
}

}  // namespace

TEST(FrozenGame, OneWarningAfterFiveMinutesOfClickingAnUnchangedPicture) {
    GameScreen screen(Filled(100, 60, 0x204060));
    WarningTimes warnings;
    const int64_t start = platform::MonotonicMs();
    ClickFor(screen, 12 * 60, 0);
    const std::vector<int64_t> times = warnings.all();
    ASSERT_EQ(times.size(), 1u);
    EXPECT_GE(times[0] - start, FrozenGameMinutes * 60'000);
    EXPECT_LE(times[0] - start, FrozenGameMinutes * 60'000 + FrozenGameCheckMs + 2000);

    // The picture moves again, then freezes again: one more warning (after some other line: the log
    // drops a line equal to the one before it).
    ClickFor(screen, 60, 20);
    AppendLog("游戏画面又动了");
    ClickFor(screen, 6 * 60, 0);
    EXPECT_EQ(warnings.all().size(), 2u);
}

TEST(FrozenGame, NoWarningWhileThePictureChangesOrNothingIsClicked) {
    GameScreen screen(Filled(100, 60, 0x204060));
    WarningTimes warnings;
    ClickFor(screen, 15 * 60, 60);  // a change every minute
    platform::SleepMs(15 * 60'000);  // no clicks at all
    ClickAt({20, 20}, 0, 0, 0);
    EXPECT_TRUE(warnings.all().empty());
}

TEST(FrozenGame, FingerprintSeesOnePixelAndTheSize) {
    PixelImage a = Filled(40, 30, 0x102030);
    PixelImage b = a;
    EXPECT_EQ(PictureFingerprint(a), PictureFingerprint(b));
    b.at(39, 29) = 0x102038;
    EXPECT_NE(PictureFingerprint(a), PictureFingerprint(b));
    EXPECT_NE(PictureFingerprint(Filled(40, 30, 0)), PictureFingerprint(Filled(30, 40, 0)));
}
