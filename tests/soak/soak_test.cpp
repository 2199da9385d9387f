// Fourteen game hours of unattended play with faults, from late morning past the evening quiz and
// the new day at midnight; `scripts/soak.sh` runs the whole day. The seed and the length come from
// QUILLET_SOAK_SEED and QUILLET_SOAK_HOURS.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "soak/soak_play.h"

namespace {

double EnvNumber(const char* name, double fallback) {
    const char* text = std::getenv(name);
    if (!text || !*text) return fallback;
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    return end && *end == 0 ? value : fallback;
}

// Sanitizers keep freed memory aside for a while: resident memory says less there.
int64_t RssGrowthLimitMb() {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    return 1024;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
    return 1024;
#else
    return 96;
#endif
#else
    return 96;
#endif
}

}  // namespace

TEST(Soak, UnattendedPlayWithFaultsNeverGetsStuck) {
    soak::Options options;
    options.seed = uint64_t(EnvNumber("QUILLET_SOAK_SEED", 1));
    options.hours = EnvNumber("QUILLET_SOAK_HOURS", 14);
    options.rssGrowthLimitMb = int64_t(EnvNumber("QUILLET_SOAK_RSS_MB", double(RssGrowthLimitMb())));
    options.printProgress = EnvNumber("QUILLET_SOAK_PROGRESS", 0) != 0;
    options.keepFolder = EnvNumber("QUILLET_SOAK_KEEP", 0) != 0;
    options.pictureEveryMinutes = int(EnvNumber("QUILLET_SOAK_PICTURE_MINUTES", 60));
    options.missPictures = EnvNumber("QUILLET_SOAK_MISS_PICTURES", 0) != 0;
    options.width = int(EnvNumber("QUILLET_SOAK_WIDTH", options.width));
    options.height = int(EnvNumber("QUILLET_SOAK_HEIGHT", options.height));
    std::printf("soak: seed %llu, %.1f game hours at %dx%d (QUILLET_SOAK_SEED, QUILLET_SOAK_HOURS, QUILLET_SOAK_WIDTH, "
                "QUILLET_SOAK_HEIGHT)\n",
                (unsigned long long)options.seed, options.hours, options.width, options.height);
    std::fflush(stdout);

    const soak::Result result = soak::Play(options);
    for (const std::string& line : soak::Report(result)) std::printf("soak: %s\n", line.c_str());
    if (!result.folder.empty()) std::printf("soak: log file, game events and pictures kept in %s\n", result.folder.c_str());

    EXPECT_TRUE(result.problems.empty());
    const soak::Figures& f = result.figures;
    EXPECT_GT(f.ringsTotal(), 0);
    EXPECT_GT(f.escorts, 0);
    EXPECT_GT(f.tradeRuns, 0);
    EXPECT_GT(f.dungeons, 0);
    EXPECT_GT(f.storySteps, 0);
    EXPECT_GT(f.petStages, 0);
    EXPECT_GT(f.timedEvents(), 0);
    if (options.hours >= 11) {
        EXPECT_GT(f.quizAnswers, 0);  // the game's quiz comes at 21:05, ten hours into the soak
    }
}
