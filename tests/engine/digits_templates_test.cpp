// The named picture templates and the digit templates built by the preparation worker,
// and digits read from the Snapshot.
#include <gtest/gtest.h>

#include <map>

#include "engine/pictures.h"
#include "engine/templates.h"
#include "engine_fixture.h"
#include "platform/sim/virtual_clock.h"
#include "resources/embedded.h"

using namespace engine_fixture;

namespace {

constexpr uint32_t White = 0xF8F8F8;
constexpr uint32_t Panel = 0x283848;

void Ready() {
    PrepareTemplates();  // builds once; later calls only wait
    ASSERT_TRUE(TemplatesReady());
}

}  // namespace

TEST(Templates, EveryNamedTemplateHasItsListedSize) {
    Ready();
    EXPECT_TRUE(TemplateErrors().empty());
    const std::map<std::string, std::pair<int, int>> sizes = {
        {"FlyingBootsTemplate", {3, 5}},   {"LinkUnderlineTemplate", {21, 1}}, {"ButtonCornerTemplate1", {9, 12}},
        {"ButtonCornerTemplate2", {9, 10}}, {"ButtonCornerTemplate3", {3, 9}},  {"PetParadiseIconTemplate", {3, 6}},
        {"DungeonEntryTemplate", {17, 4}},  {"PetOutTemplate", {6, 4}},         {"SkillUpgradeTemplate", {7, 5}},
        {"SkillUpgradeTemplate2", {7, 5}},  {"TopBarMarker", {8, 6}},           {"EntryDialogMarker", {8, 9}},
        {"ChestRewardButton", {6, 3}},      {"TowerSkillIcon", {4, 5}},         {"RuinsChestIcon", {5, 9}},
        {"PetDungeonIcon", {5, 5}},         {"BagItemButton", {14, 6}},         {"NoticeMarker", {3, 6}},
        {"BossMarkerA", {6, 7}},            {"BossMarkerB", {5, 5}},            {"BossAlertRed", {2, 3}},
        {"BossAlertWhite", {5, 5}},         {"FillIcon", {8, 10}},
    };
    ASSERT_EQ(NamedTemplates().size(), sizes.size());
    for (const NamedTemplate& named : NamedTemplates()) {
        const std::string file = named.file;
        SCOPED_TRACE(file);
        const auto size = sizes.at(file.substr(0, file.size() - 4));
        const PictureTemplate& t = *named.target;
        ASSERT_TRUE(t.valid()) << t.error;
        EXPECT_EQ(t.picture.width, size.first);
        EXPECT_EQ(t.picture.height, size.second);
        EXPECT_EQ(t.box, (Rect{0, 0, size.first, size.second}));  // no transparent border
        EXPECT_EQ(t.transparent, 0u);
        EXPECT_EQ(t.tolerance, 8);
        // A 24-bit BMP file.
        const auto bytes = EmbeddedResource(file);
        ASSERT_GE(bytes.size(), 54u);
        EXPECT_EQ(bytes[28], 24);
    }
    for (uint32_t p : LinkUnderlineTemplate.picture.pixels) EXPECT_EQ(p, 0xFFE100u & ColourMask);
    EXPECT_EQ(&ButtonCornerTemplates[2], NamedTemplates()[4].target);
}

TEST(Templates, EveryNamedTemplateIsFoundWhereItIsDrawnOnABusyScreen) {
    Ready();
    for (const NamedTemplate& named : NamedTemplates()) {
        SCOPED_TRACE(named.file);
        const PictureTemplate& t = *named.target;
        PixelImage screen = DarkTexture(200, 120, 99);
        for (int y = 0; y < t.picture.height; ++y)
            for (int x = 0; x < t.picture.width; ++x)
                if (t.picture.at(x, y) != 0) screen.at(130 + x, 70 + y) = t.picture.at(x, y);
        Point at;
        ASSERT_TRUE(FindPictureInImage(screen, t, {}, at));
        EXPECT_EQ(at, (Point{129 + t.centre.x, 69 + t.centre.y}));
    }
}

TEST(Templates, DigitTemplatesAreTheTenDigitsInNormalWeight) {
    Ready();
    for (int d = 0; d <= 9; ++d) {
        const TextTemplate expected = MakeTextTemplate(std::string(1, char('0' + d)), "宋体", -12);
        EXPECT_EQ(DigitTemplates[size_t(d)].points, expected.points) << d;
        EXPECT_FALSE(DigitTemplates[size_t(d)].empty());
    }
}

TEST(Templates, WaitForTemplatesReturnsOnceTheWorkerIsDone) {
    Ready();
    WaitForTemplates();  // done already: returns at once
    bool waited = false;
    platform::Thread routine = platform::StartThread([&] {
        WaitForTemplates();
        waited = true;
    });
    routine.Join();
    EXPECT_TRUE(waited);
}

TEST(Digits, ReadNumberReadsUpToMaxDigitsLeftToRight) {
    Ready();
    PixelImage screen = Filled(240, 80, Panel);
    DrawTextAt(screen, 30, 20, "125", White);
    DrawTextAt(screen, 120, 20, "20", 0xF8E000);
    DrawTextAt(screen, 30, 50, "3/20", White);
    GameScreen game(screen);
    EXPECT_EQ(ReadNumber({20, 10, 80, 30}, 3), 125);
    EXPECT_EQ(ReadNumber({20, 10, 80, 30}, 0), 125);  // 0 counts as 3
    EXPECT_EQ(ReadNumber({20, 10, 80, 30}, 2), 12);
    EXPECT_EQ(ReadNumber({110, 10, 80, 30}, 3), 20);  // no third digit
    // maxDigits is also RecognizeDigit's maxHits: with 1, only the first digit found in the
    // order 0..9 is recorded, here the "0" of "20", whatever lies further left.
    EXPECT_EQ(ReadNumber({20, 40, 200, 30}, 1), 0);
    // Digits are not required to touch: the area's left edge moves past the slash.
    EXPECT_EQ(ReadNumber({20, 40, 200, 30}, 3), 320);
    EXPECT_EQ(ReadNumber({20, 40, 20, 30}, 3), 3);    // an area that ends before the slash
    EXPECT_EQ(ReadNumber({0, 0, 240, 10}, 3), 0);     // nothing there
    // An area reaching the end of the 32-bit range keeps its right edge there.
    EXPECT_EQ(ReadNumber({20, 10, INT32_MAX, 30}, 3), 125);
    PixelImage empty = Filled(240, 80, Panel);
    game.Show(empty);
    EXPECT_EQ(ReadNumber({}, 3), 0);
}

TEST(Digits, RecognizeDigitPrefersTheLeftmost) {
    Ready();
    for (bool sevenFirst : {true, false}) {
        SCOPED_TRACE(sevenFirst);
        PixelImage screen = Filled(200, 60, Panel);
        const InkBox seven = DrawTextAt(screen, sevenFirst ? 40 : 120, 20, "7", White);
        const InkBox one = DrawTextAt(screen, sevenFirst ? 120 : 40, 20, "1", White);
        GameScreen game(screen);
        ASSERT_TRUE(SnapshotGameWindow());
        Point at;
        const int digit = RecognizeDigit({}, at, 3);
        EXPECT_EQ(digit, sevenFirst ? 7 : 1);
        EXPECT_EQ(at, ExpectedCentre(sevenFirst ? seven : one));
        // With room for only one record, the first digit found in the order 0..9 is all there is.
        EXPECT_EQ(RecognizeDigit({}, at, 1), 1);
    }
}

TEST(Digits, RecognizeDigitReadsOnlyTheSnapshot) {
    Ready();
    PixelImage screen = Filled(200, 60, Panel);
    DrawTextAt(screen, 40, 20, "8", White);
    GameScreen game(screen);
    ASSERT_TRUE(SnapshotGameWindow());
    game.Show(Filled(200, 60, Panel));  // the screen changes, the Snapshot does not
    Point at;
    EXPECT_EQ(RecognizeDigit({}, at, 3), 8);
    ASSERT_TRUE(SnapshotGameWindow());
    at = {4, 4};
    EXPECT_EQ(RecognizeDigit({}, at, 3), -1);
    EXPECT_EQ(at, Point{});
}

// The quiz and the bot take snapshots on their own threads: a picture once taken stays whole
// while the other thread takes the next one.
TEST(Digits, ASnapshotTakenStaysWhileTheNextIsTaken) {
    PixelImage first;
    first.resize(4, 3);
    first.pixels.assign(first.pixels.size(), 0x123456);
    SetSnapshot(first);
    const std::shared_ptr<const PixelImage> held = SnapshotPicture();
    GameWindow.store(0);
    platform::StartThread([] { SnapshotGameWindow(); }).Join();
    EXPECT_TRUE(SnapshotPicture()->empty());
    ASSERT_EQ(held->width, 4);
    EXPECT_EQ(held->pixels, first.pixels);
}

TEST(Digits, SnapshotFailsWithoutAWindow) {
    GameWindow.store(0);
    EXPECT_FALSE(SnapshotGameWindow());
    EXPECT_TRUE(SnapshotPicture()->empty());
    EXPECT_EQ(ReadNumber({}, 3), 0);
}
