#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/activity_log.h"
#include "engine/capture.h"
#include "engine/click_helpers.h"
#include "engine/game_globals.h"
#include "engine/input.h"
#include "engine/pictures.h"
#include "support/sim_fixture.h"
#include "platform/messages.h"
#include "platform/sim/virtual_clock.h"

namespace {

PixelImage Filled(int width, int height, uint32_t colour) {
    PixelImage picture;
    picture.resize(width, height);
    for (uint32_t& p : picture.pixels) p = colour;
    return picture;
}

// Draws the text's ink as the platform rasteriser makes it, its picture's top left at (x, y).
void DrawTextAt(PixelImage& target, int x, int y, const std::string& text, uint32_t colour) {
    platform::FontSpec font;
    font.face = "宋体";
    PixelImage picture;
    platform::Surface* surface = platform::DrawTextPicture(font, text);
    ASSERT_NE(surface, nullptr);
    ReadPixels(surface, picture);
    platform::ReleaseSurface(surface);
    for (int py = 0; py < picture.height; ++py)
        for (int px = 0; px < picture.width; ++px)
            if (picture.at(px, py) != 0 && x + px < target.width && y + py < target.height)
                target.at(x + px, y + py) = colour;
}

// The game window showing a picture; GameWindow points at it while it lives.
struct GameScreen {
    testing_support::OneWindowDesktop desktop{1000, 600};
    explicit GameScreen(const PixelImage& picture) {
        Show(picture);
        GameWindow = desktop.window;
    }
    ~GameScreen() { GameWindow = 0; }
    void Show(const PixelImage& picture) {
        desktop.Paint([picture](PixelImage& client) {
            for (int y = 0; y < client.height && y < picture.height; ++y)
                for (int x = 0; x < client.width && x < picture.width; ++x) client.at(x, y) = picture.at(x, y);
        });
    }
};

constexpr int Width = 1000, Height = 600;
constexpr uint32_t Ink = 0xF8F8F8;
constexpr uint32_t UnderlineColour = 0xF8E000;  // 0xFFE100 masked

// A quest tracker as the game draws it: the tag on the quest's title line, the step text on the
// line below, a flying-boots button and the underline of the route link beside it.
struct Tracker {
    std::string tag;    // drawn in the tag column; empty: none
    std::string kind;   // "击杀", "找到", "采集" or empty
    bool boots = true;
    bool link = true;
    Point at{790, 300}; // where the tag's text picture starts
};

PixelImage BootsPicture() {
    PixelImage p;
    p.resize(3, 5);
    const uint32_t colours[] = {0xF83800, 0x38F800, 0x0038F8, 0xF8F800, 0x00F8F8};
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 3; ++x) p.at(x, y) = colours[(x + y) % 5];
    return p;
}

PixelImage UnderlinePicture() {
    PixelImage p = Filled(21, 1, UnderlineColour);
    return p;
}

void Blit(PixelImage& target, const PixelImage& picture, int x, int y) {
    for (int py = 0; py < picture.height; ++py)
        for (int px = 0; px < picture.width; ++px) target.at(x + px, y + py) = picture.at(px, py);
}

PixelImage Draw(const Tracker& t) {
    PixelImage screen = Filled(Width, Height, 0x102030);
    if (!t.tag.empty()) DrawTextAt(screen, t.at.x, t.at.y, t.tag, Ink);
    const int stepY = t.at.y + 12;
    if (!t.kind.empty()) DrawTextAt(screen, t.at.x - 20, stepY, t.kind, Ink);
    if (t.boots) Blit(screen, BootsPicture(), t.at.x + 110, stepY + 2);
    if (t.link) Blit(screen, UnderlinePicture(), t.at.x + 40, stepY + 13);
    return screen;
}

struct QuestTrackerTest : testing::Test {
    PixelImage first = Filled(Width, Height, 0);
    GameScreen screen{first};

    void SetUp() override {
        ResetActivityLog();
        sim::SetLocalTime({2026, 12, 12, 6, 9, 5, 0});
        GameRect.set({1, 1, Width, Height});
        FlyingBootsTemplate = MakePictureTemplate(BootsPicture());
        LinkUnderlineTemplate = MakePictureTemplate(UnderlinePicture());
        LastStepKind.set("");
        选择框_无限飞 = true;
        GameInput.SetMouseDelay(16);
    }
    void TearDown() override {
        GameRect.set({});
        LastStepKind.set("");
        选择框_无限飞 = false;
        GameInput.SetMouseDelay(16);
        ResetActivityLog();
    }

    // Shows the tracker, runs ClickQuestTrackerEntry, and gives the point clicked (if any).
    std::optional<Point> Run(const Tracker& t, const std::string& tag, bool& result) {
        screen.Show(Draw(t));
        screen.desktop.desktop.ClearMessages(screen.desktop.window);
        result = ClickQuestTrackerEntry(tag);
        auto posted = screen.desktop.desktop.Messages(screen.desktop.window);
        if (posted.empty()) return std::nullopt;
        EXPECT_EQ(posted.size(), 2u);
        EXPECT_EQ(posted[0].message, msg::LeftDown);
        EXPECT_EQ(posted[1].timeMs - posted[0].timeMs, 100) << "clicked with a mouse delay of 100";
        return Point{msg::MouseX(posted[0].lParam), msg::MouseY(posted[0].lParam)};
    }

    Point Boots(const Tracker& t) {
        Point p;
        screen.Show(Draw(t));
        EXPECT_TRUE(FindPicture(FlyingBootsTemplate, {}, p));
        return p;
    }
    Point LinkClick(const Tracker& t) {
        Point p;
        screen.Show(Draw(t));
        EXPECT_TRUE(FindPicture(LinkUnderlineTemplate, {}, p));
        return {p.x, p.y - 6};
    }
};

}  // namespace

TEST_F(QuestTrackerTest, BootsOnlyWhenTheStepKindChanged) {
    struct Step {
        const char* kind;
        bool bootsTicked;
        bool expectBoots;
        const char* lastAfter;
    };
    // One quest followed through the tracker, in order: the memory of the last kind carries over.
    const Step steps[] = {
        {"击杀", true, true, "击杀"},    // first step: boots
        {"击杀", true, false, "击杀"},   // the same kind again: the link
        {"找到", true, true, "找到"},    // a new kind: boots
        {"采集", true, false, "找到"},   // gathering after another kind counts as no change
        {"", true, false, "找到"},       // no kind shown: the link
        {"击杀", false, false, "击杀"},  // boots not ticked: the link, but the kind is remembered
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.kind);
        选择框_无限飞 = s.bootsTicked;
        Tracker t{"日", s.kind};
        const Point expected = s.expectBoots ? Boots(t) : LinkClick(t);
        bool result = false;
        std::optional<Point> clicked = Run(t, "日", result);
        EXPECT_TRUE(result);
        ASSERT_TRUE(clicked.has_value());
        EXPECT_EQ(*clicked, expected);
        EXPECT_EQ(LastStepKind.get(), s.lastAfter);
    }
}

TEST_F(QuestTrackerTest, GatheringFromAnEmptyStartKeepsUsingTheBoots) {
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        Tracker t{"周", "采集"};
        bool result = false;
        std::optional<Point> clicked = Run(t, "周", result);
        ASSERT_TRUE(clicked.has_value());
        EXPECT_EQ(*clicked, Boots(t));
    }
}

TEST_F(QuestTrackerTest, TagRowIsLoggedAndWaitedFor) {
    const int64_t start = platform::MonotonicMs();
    bool result = false;
    Run({"日", "击杀"}, "日", result);
    EXPECT_TRUE(result);
    EXPECT_EQ(ActivityLogLines(), (std::vector<std::string>{"[9:5]【日】矩形画出完毕"}));
    EXPECT_EQ(platform::MonotonicMs() - start, 100 + 200);  // the wait, then the slow click
}

TEST_F(QuestTrackerTest, NothingIsClickedWhenTheTagOrThePictureIsMissing) {
    struct Case {
        const char* name;
        Tracker tracker;
        std::string tag;
    };
    const Case cases[] = {
        {"tag not in the tracker", {"日", "击杀"}, "周"},
        {"tag outside the tag column", {"日", "击杀", true, true, {600, 300}}, "日"},
        {"new step, boots ticked, no boots button", {"日", "击杀", false, true}, "日"},
        {"no route link", {"日", "", true, false}, "日"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LastStepKind.set("");
        bool result = true;
        EXPECT_FALSE(Run(c.tracker, c.tag, result).has_value());
        EXPECT_FALSE(result);
    }
}

TEST_F(QuestTrackerTest, MainQuestWithoutItsTagSearchesTheWholeWindow) {
    // No "主" in the tag column: the step text and the pictures are looked for everywhere.
    Tracker away{"", "击杀", true, true, {200, 100}};
    bool result = false;
    std::optional<Point> clicked = Run(away, "", result);
    EXPECT_TRUE(result);
    ASSERT_TRUE(clicked.has_value());
    EXPECT_EQ(*clicked, Boots(away));
    EXPECT_EQ(LastStepKind.get(), "击杀");
    clicked = Run(away, "", result);  // the same step again: the link
    ASSERT_TRUE(clicked.has_value());
    EXPECT_EQ(*clicked, LinkClick(away));
    EXPECT_TRUE(ActivityLogLines().empty());

    // With "主" shown, its row is used and nothing is logged.
    LastStepKind.set("");
    Tracker main{"主", "找到"};
    clicked = Run(main, "", result);
    EXPECT_TRUE(result);
    ASSERT_TRUE(clicked.has_value());
    EXPECT_EQ(*clicked, Boots(main));
    EXPECT_TRUE(ActivityLogLines().empty());
}
