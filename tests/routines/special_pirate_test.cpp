// The pirate trials on the simulated deck of "海贼世界", the character placed at its start.
#include <gtest/gtest.h>

#include "engine/recognition_pictures.h"
#include "routines/daily/screen_regions.h"
#include "special_fixture.h"

using special_fixture::SpecialRunGame;

// Jumps over the first crates to 550, runs to 2200, and the three last jumps take it over the
// crates behind that to the goal; the caption shows the run meanwhile.
TEST(PirateTrials, ReachTheGoalFromTheStart) {
    SpecialRunGame g;
    g.OnPirateCourse();
    ASSERT_TRUE(g.Run(RunPirateTrials, 600'000));
    const sim::GameState s = g.State();
    EXPECT_GE(s.position.x, 2200);
    EXPECT_TRUE(s.course.finished);
    EXPECT_EQ(g.Events("pirate course cleared"), 1);
    EXPECT_TRUE(g.log.all().empty());
    EXPECT_EQ(g.Captions(), (std::vector<std::string>{"按钮4=重复点会出错", "按钮4=海贼闯关"}));
    EXPECT_TRUE(g.NoKeyDown());
}

// Each loop ends at its bound when the read-out does not get past its mark, with its line: a
// character that cannot move (dead) before 550 and after it, and a read-out that cannot be read
// (0), which keeps the jumps going rather than ending them early.
TEST(PirateTrials, LoopsEndAtTheirBoundsWithALine) {
    struct Case {
        const char* what;
        int x;
        bool dead;
        bool unreadable;
        const char* key;
        int presses;
        const char* line;
    };
    const Case cases[] = {
        {"stuck before 550", 100, true, false, "key Space", 100, "海贼闯关：跳跃100次仍未到550，停止"},
        {"stuck after 550", 600, true, false, "key Right", 300, "海贼闯关：前进300次仍未到2200，停止"},
        {"read-out unreadable", 100, false, true, "key Space", 100, "海贼闯关：跳跃100次仍未到550，停止"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SpecialRunGame g;
        g.OnPirateCourse();
        g.Change([&](sim::GameState& s) {
            s.course.x = c.x;
            if (c.dead) sim::KillCharacter(s);
        });
        if (c.unreadable) GameRect.set({0, 0, 1200, 600});  // the read-out area lies right of the figures
        ASSERT_TRUE(g.Run(RunPirateTrials, 1'800'000));
        EXPECT_EQ(g.Events(c.key), c.presses);
        EXPECT_EQ(g.log.all(), std::vector<std::string>{c.line});
        EXPECT_EQ(g.Captions().back(), "按钮4=海贼闯关");
        if (c.unreadable) {
            EXPECT_TRUE(g.State().course.finished);  // it did get there, unseen
        }
    }
}

// With the recognition pictures on, the bound reached on a read-out that could not be read names
// the picture of that read; a bound reached on a read-out that was read has nothing to show.
TEST(PirateTrials, TheBoundReachedOnAnUnreadableReadOutNamesItsPicture) {
    struct PicturesOn {
        PicturesOn() {
            SetRecognitionPictureFolder(testing::TempDir() + "pirate_recognition_pictures");
            SetRecognitionPictures(true);
        }
        ~PicturesOn() {
            WaitForRecognitionPictures();
            SetRecognitionPictures(false);
            SetRecognitionPictureFolder("");
        }
    } on;
    for (const bool unreadable : {false, true}) {
        SCOPED_TRACE(unreadable);
        SpecialRunGame g;
        g.OnPirateCourse();
        g.Change([&](sim::GameState& s) {
            s.course.x = 100;
            if (!unreadable) sim::KillCharacter(s);
        });
        if (unreadable) GameRect.set({0, 0, 1200, 600});
        const Rect readOut = PositionXRect();
        ASSERT_TRUE(g.Run(RunPirateTrials, 1'800'000));
        const std::vector<std::string> log = g.log.all();
        ASSERT_EQ(log.size(), 1u);
        const std::string line = "海贼闯关：跳跃100次仍未到550，停止";
        if (!unreadable) {
            EXPECT_EQ(log[0], line);
            continue;
        }
        ASSERT_EQ(log[0].rfind(line + " [识别截图 miss-", 0), 0u) << log[0];
        WaitForRecognitionPictures();
        const std::vector<SavedMissPicture> saved = SavedMissPictures();
        ASSERT_FALSE(saved.empty());
        EXPECT_NE(log[0].find(saved.back().name), std::string::npos);
        EXPECT_EQ(saved.back().description.rfind("ReadNumber 区域{" + std::to_string(readOut.x) + "," +
                                                     std::to_string(readOut.y) + ",",
                                                 0),
                  0u)
            << saved.back().description;
        // The read-out's area lies past the game window's right edge here: the picture is the window.
        std::vector<uint8_t> png;
        PixelImage picture;
        ASSERT_TRUE(platform::ReadFileBytes(saved.back().path, png));
        ASSERT_TRUE(platform::DecodePng(png, picture));
        EXPECT_EQ(picture.width, g.State().width);
    }
}
