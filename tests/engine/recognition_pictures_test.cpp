// Recognition pictures of acted-on misses: saved only while on and only for a miss, drawn with the
// area, the nearest candidate and the template, and kept within the folder's bounds.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/pictures.h"
#include "engine/recognition_pictures.h"
#include "engine/templates.h"
#include "engine/text_search.h"
#include "engine_fixture.h"

using namespace engine_fixture;

namespace {

constexpr uint32_t White = 0xF8F8F8;
constexpr uint32_t Panel = 0x283848;
constexpr uint32_t Magenta = 0xF800F8;
constexpr uint32_t Cyan = 0x00F8F8;

std::vector<std::string> PictureNames(const std::string& folder) {
    std::vector<std::string> names;
    for (const platform::FolderFile& f : platform::FilesInFolder(folder)) names.push_back(f.name);
    std::sort(names.begin(), names.end());
    return names;
}

struct PicturesOn {
    std::string folder = testing::TempDir() + "recognition_pictures_test";
    PicturesOn() {
        platform::CreateFolder(folder);
        for (const std::string& name : PictureNames(folder)) platform::DeleteFile(platform::PathInFolder(folder, name));
        SetRecognitionPictureFolder(folder);
        SetRecognitionPictures(true);
    }
    ~PicturesOn() {
        WaitForRecognitionPictures();
        SetRecognitionPictures(false);
        SetRecognitionPictureFolder("");
    }
    // The picture named in the log text " [识别截图 name]".
    PixelImage Saved(const std::string& note) {
        WaitForRecognitionPictures();
        const size_t start = note.find("miss-");
        std::vector<uint8_t> png;
        PixelImage picture;
        if (start == std::string::npos) return picture;
        const std::string name = note.substr(start, note.find(']') - start);
        if (platform::ReadFileBytes(platform::PathInFolder(folder, name), png)) platform::DecodePng(png, picture);
        return picture;
    }
};

// Every pixel of the ring just outside the rectangle has the colour.
bool Outlined(const PixelImage& p, Rect r, uint32_t colour) {
    for (int x = r.x - 1; x <= r.x + r.w; ++x)
        if (p.at(x, r.y - 1) != colour || p.at(x, r.y + r.h) != colour) return false;
    for (int y = r.y - 1; y <= r.y + r.h; ++y)
        if (p.at(r.x - 1, y) != colour || p.at(r.x + r.w, y) != colour) return false;
    return true;
}

}  // namespace

TEST(RecognitionPictures, NothingIsSavedWhileOffOrAfterAFoundSearch) {
    PixelImage picture = Filled(300, 150, Panel);
    DrawTextAt(picture, 40, 30, "任务", White);
    GameScreen screen(picture);
    Point at;
    EXPECT_FALSE(FindText({}, "领取", false, at));
    EXPECT_EQ(MissPicture(), "");  // off

    PicturesOn on;
    EXPECT_EQ(MissPicture(), "");  // the miss came before the pictures were on
    EXPECT_TRUE(FindText({}, "任务", false, at));
    EXPECT_EQ(MissPicture(), "");  // the last search found its text
    EXPECT_FALSE(FindText({}, "领取", false, at));
    EXPECT_NE(MissPicture(), "");
    EXPECT_EQ(MissPicture(), "");  // one picture per miss
    WaitForRecognitionPictures();
    EXPECT_EQ(PictureNames(on.folder).size(), 1u);
}

TEST(RecognitionPictures, TheWindowWithTheAreaTheNearestCandidateAndTheTemplate) {
    PixelImage picture = Filled(320, 200, Panel);
    const InkBox ink = DrawTextAt(picture, 60, 120, "任务", White);
    Point spoilt;  // the last ink pixel turns yellow: no longer found, but near
    for (int y = ink.top; y < ink.top + ink.height; ++y)
        for (int x = ink.left; x < ink.left + ink.width; ++x)
            if (picture.at(x, y) == White) spoilt = {x, y};
    picture.at(spoilt.x, spoilt.y) = 0xF8F800;
    GameScreen screen(picture);
    PicturesOn on;

    Point at;
    const Rect area{20, 100, 150, 60};
    ASSERT_FALSE(FindText(area, "任务", false, at));
    const std::string note = MissPicture();
    EXPECT_EQ(note.rfind(" [识别截图 miss-", 0), 0u) << note;
    EXPECT_EQ(note.back(), ']');
    const PixelImage saved = on.Saved(note);
    ASSERT_FALSE(saved.empty());
    EXPECT_GT(saved.width, picture.width);  // the template beside the window
    EXPECT_GT(saved.height, picture.height);  // the caption below
    EXPECT_TRUE(Outlined(saved, area, Magenta));
    EXPECT_TRUE(Outlined(saved, {ink.left, ink.top, ink.width, ink.height}, Cyan) ||
                Outlined(saved, {ink.left - 1, ink.top - 1, ink.width + 2, ink.height + 2}, Cyan));
    EXPECT_EQ(saved.at(5, 5), Panel);  // the window around the area as it is
    EXPECT_EQ(saved.at(spoilt.x, spoilt.y), 0xF8F800u);  // what was searched

    const std::vector<SavedMissPicture> list = SavedMissPictures();
    ASSERT_FALSE(list.empty());
    EXPECT_NE(note.find(list.back().name), std::string::npos);
    EXPECT_EQ(list.back().description, "FindText “任务” 12px 区域{20,100,150,60}: 没找到");
}

TEST(RecognitionPictures, PictureAndDigitMissesToo) {
    PrepareTemplates();
    GameScreen screen(Filled(200, 120, Panel));
    PicturesOn on;
    Point at;
    ASSERT_FALSE(FindPicture(LinkUnderlineTemplate, {10, 10, 100, 50}, at));
    const PixelImage picture = on.Saved(MissPicture());
    ASSERT_FALSE(picture.empty());
    EXPECT_TRUE(Outlined(picture, {10, 10, 100, 50}, Magenta));
    EXPECT_EQ(ReadNumber({30, 60, 50, 30}, 3), 0);
    const PixelImage digits = on.Saved(MissPicture());
    ASSERT_FALSE(digits.empty());
    EXPECT_TRUE(Outlined(digits, {30, 60, 50, 30}, Magenta));
}

TEST(RecognitionPictures, TheFolderKeepsItsBoundsOldestFirst) {
    GameScreen screen(Filled(120, 80, Panel));
    PicturesOn on;
    // Two large pictures of an earlier day: together past the size bound.
    const std::vector<uint8_t> large(size_t(MaxRecognitionPictureBytes / 2 + 1), 0);
    platform::WriteFileBytes(platform::PathInFolder(on.folder, "miss-20000101-000000-000.png"), large);
    platform::WriteFileBytes(platform::PathInFolder(on.folder, "miss-20000101-000001-000.png"), large);
    platform::WriteFileBytes(platform::PathInFolder(on.folder, "notes.txt"), std::span(large.data(), 10));
    Point at;
    std::vector<std::string> notes;
    for (int i = 0; i < MaxRecognitionPictures + 15; ++i) {
        FindText({}, "领取", false, at);
        notes.push_back(MissPicture());
        if (i % MaxQueuedRecognitionPictures == 0) WaitForRecognitionPictures();
    }
    WaitForRecognitionPictures();
    const std::vector<std::string> names = PictureNames(on.folder);
    int pictures = 0;
    int64_t bytes = 0;
    for (const platform::FolderFile& f : platform::FilesInFolder(on.folder))
        if (f.name.rfind("miss-", 0) == 0) ++pictures, bytes += f.size;
    EXPECT_EQ(pictures, MaxRecognitionPictures);
    EXPECT_LE(bytes, MaxRecognitionPictureBytes);
    EXPECT_TRUE(std::count(names.begin(), names.end(), "notes.txt"));  // not one of ours: kept
    EXPECT_FALSE(std::count(names.begin(), names.end(), "miss-20000101-000000-000.png"));
    EXPECT_NE(notes.back().find(names[names.size() - 2]), std::string::npos);  // the newest is kept
}
