// The escort's panel entry is missing: with the recognition pictures on, each run that ends on that
// miss saves exactly one picture, named in its log line, with the area outlined where the search
// looked; over many runs the folder stays within its bounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "engine/recognition_pictures.h"
#include "escort_fixture.h"
#include "routines/escort/escort_run.h"

using escort_fixture::EscortGame;

namespace {

// Each run's only log line, here followed by " [识别截图 miss-" and the picture's name.
constexpr const char* LimitLine = "刷完三次护送任务 或没有达到等级";

// SetUp empties the folder of earlier pictures so every count starts from zero. It points the
// pictures at that folder before turning them on, and removes the "护" entry so every escort search
// misses.
struct MissingEscortEntry : EscortGame {
    std::string folder = testing::TempDir() + "recognition_pictures_scenario";

    void SetUp() override {
        EscortGame::SetUp();
        platform::CreateFolder(folder);
        for (const std::string& name : Pictures()) platform::DeleteFile(platform::PathInFolder(folder, name));
        SetRecognitionPictureFolder(folder);
        SetRecognitionPictures(true);
        Change([](sim::GameState& s) {
            std::erase_if(s.dailies, [](const sim::PanelEntry& e) { return e.tag == "护"; });
        });
    }
    // Waits before switching off so queued pictures are written while the folder is still set.
    void TearDown() override {
        WaitForRecognitionPictures();
        SetRecognitionPictures(false);
        SetRecognitionPictureFolder("");
        EscortGame::TearDown();
    }
    std::vector<std::string> Pictures() {
        std::vector<std::string> names;
        for (const platform::FolderFile& f : platform::FilesInFolder(folder)) names.push_back(f.name);
        std::sort(names.begin(), names.end());
        return names;
    }
};

// Checks a one-pixel frame just outside r. For r {10,10,4,4}, that means rows 9 and 14 and columns
// 9 to 14. A rect within 2 pixels of an edge fails, since its frame could not fit.
bool Outlined(const PixelImage& p, Rect r, uint32_t colour) {
    if (r.x < 2 || r.y < 2 || r.x + r.w + 1 >= p.width || r.y + r.h + 1 >= p.height) return false;
    for (int x = r.x - 1; x <= r.x + r.w; ++x)
        if (p.at(x, r.y - 1) != colour || p.at(x, r.y + r.h) != colour) return false;
    for (int y = r.y - 1; y <= r.y + r.h; ++y)
        if (p.at(r.x - 1, y) != colour || p.at(r.x + r.w, y) != colour) return false;
    return true;
}

}  // namespace

TEST_F(MissingEscortEntry, EachEndingMissSavesOnePictureNamedInTheLog) {
    EXPECT_TRUE(RunEscort());
    WaitForRecognitionPictures();
    const std::vector<std::string> log = Log();
    ASSERT_EQ(log.size(), 1u);
    ASSERT_EQ(log[0].rfind(LimitLine + std::string(" [识别截图 miss-"), 0), 0u) << log[0];
    const std::vector<std::string> pictures = Pictures();
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_NE(log[0].find(pictures[0]), std::string::npos);

    // The entry was looked for on bright pixels below the panel's "活跃度"; that area is outlined.
    const std::vector<SavedMissPicture> saved = SavedMissPictures();
    ASSERT_FALSE(saved.empty());
    const std::string& what = saved.back().description;
    EXPECT_EQ(what.rfind("FindTextOnBrightPixels “每日护送” 12px 区域{", 0), 0u) << what;
    Rect area;
    // The description ends in "{x,y,w,h}". All four numbers must parse for the area to be
    // compared.
    ASSERT_EQ(std::sscanf(what.c_str() + what.find('{'), "{%d,%d,%d,%d}", &area.x, &area.y, &area.w, &area.h), 4);
    // The scene is rebuilt with the panel open to learn where the caption would show. The searched
    // area must start at its centre within a pixel.
    sim::GameState open = State();
    open.panelOpen = true;
    const sim::Element* caption = sim::FindCaption(sim::BuildScene(open), "活跃度");
    ASSERT_NE(caption, nullptr);
    const Point anchor = sim::TextCentre(*caption);
    EXPECT_LE(std::abs(area.x - anchor.x), 1);
    EXPECT_LE(std::abs(area.y - anchor.y), 1);
    EXPECT_EQ(area.w, 200);
    EXPECT_EQ(area.h, 380);
    std::vector<uint8_t> png;
    PixelImage picture;
    ASSERT_TRUE(platform::ReadFileBytes(platform::PathInFolder(folder, pictures[0]), png));
    ASSERT_TRUE(platform::DecodePng(png, picture));
    EXPECT_TRUE(Outlined(picture, area, 0xF800F8));
    std::printf("picture of the miss: %zu bytes\n", png.size());
}

TEST_F(MissingEscortEntry, TheFolderStaysWithinItsBoundsOverALongRun) {
    const int runs = MaxRecognitionPictures + 12;
    for (int run = 0; run < runs; ++run) {
        RunEscort();
        // Run 0 is always checked. After that the folder is settled once per queue length, so the
        // bound holds while saves are still arriving.
        if (run % MaxQueuedRecognitionPictures == 0) {
            WaitForRecognitionPictures();
            ASSERT_LE(int(Pictures().size()), MaxRecognitionPictures);
        }
    }
    WaitForRecognitionPictures();
    int64_t bytes = 0;
    for (const platform::FolderFile& f : platform::FilesInFolder(folder)) bytes += f.size;
    // Once over the limit, the folder holds exactly the limit, not fewer.
    EXPECT_EQ(int(Pictures().size()), MaxRecognitionPictures);
    EXPECT_LE(bytes, MaxRecognitionPictureBytes);
    const std::vector<std::string> log = Log();
    EXPECT_EQ(int(log.size()), runs);  // every run's line names its own picture
    EXPECT_NE(log.back().find(Pictures().back()), std::string::npos);
}
