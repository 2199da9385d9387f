// The capture test ("测试"): the timed capture written as a 32-bit BMP file, and the
// binarised second capture, into a folder the user can write.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/capture_test_button.h"
#include "engine/pictures.h"
#include "engine_fixture.h"

using namespace engine_fixture;

namespace {

std::vector<uint8_t> ReadAll(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

struct TempDir {
    std::filesystem::path path;
    TempDir() {
        path = std::filesystem::temp_directory_path() / ("quillet-capture-test-" + std::to_string(::getpid()));
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~TempDir() { std::filesystem::remove_all(path); }
};

PixelImage Screen() {
    PixelImage screen = DarkTexture(64, 40, 5);
    for (int x = 0; x < 64; ++x) screen.at(x, 0) = 0xF8E000;  // a yellow top row (mean 157)
    for (int x = 10; x < 20; ++x) screen.at(x, 39) = 0xF8F8F8;  // white at the bottom
    return screen;
}

}  // namespace

TEST(CaptureTestButton, WritesTheCaptureAsA32BitBmpAndReportsTheTime) {
    TempDir folder;
    const PixelImage screen = Screen();
    GameScreen game(screen);
    const int64_t before = platform::MonotonicMs();
    const CaptureTestResult result = RunCaptureTest(folder.path.string());
    EXPECT_EQ(result.caption, "耗时：50毫秒");  // the virtual clock: only the 50 ms wait counts
    ASSERT_EQ(result.picturePath, (folder.path / ("位图" + std::to_string(before) + ".bmp")).string());

    const std::vector<uint8_t> bmp = ReadAll(result.picturePath);
    ASSERT_EQ(bmp.size(), 0x36u + 64 * 4 * 40);
    EXPECT_EQ(bmp[0], 'B');
    EXPECT_EQ(bmp[1], 'M');
    EXPECT_EQ(U32(bmp, 10), 0x36u);
    EXPECT_EQ(U32(bmp, 14), 0x28u);
    EXPECT_EQ(U32(bmp, 18), 64u);
    EXPECT_EQ(U32(bmp, 22), 40u);  // positive: bottom-up
    EXPECT_EQ(bmp[26] | bmp[27] << 8, 1);
    EXPECT_EQ(bmp[28] | bmp[29] << 8, 32);
    EXPECT_EQ(U32(bmp, 30), 0u);
    EXPECT_EQ(U32(bmp, 34), 64u * 4 * 40);
    EXPECT_EQ(U32(bmp, 38), 0xEC4u);
    EXPECT_EQ(U32(bmp, 42), 0xEC4u);
    // The first row in the file is the picture's bottom row.
    EXPECT_EQ(U32(bmp, 0x36 + 10 * 4), 0xF8F8F8u);
    EXPECT_EQ(U32(bmp, 0x36 + 39 * 64 * 4), 0xF8E000u);
    // The file reads back as the same picture.
    const PictureTemplate back = MakePictureTemplate(bmp);
    ASSERT_TRUE(back.error.empty()) << back.error;
    EXPECT_EQ(back.picture.pixels, screen.pixels);

    // The binarised capture: white where the mean is above 160, black elsewhere.
    ASSERT_EQ(result.binarisedPath, (folder.path / "670.BMP").string());
    const PictureTemplate binarised = MakePictureTemplate(ReadAll(result.binarisedPath), 0x123456);
    ASSERT_TRUE(binarised.error.empty()) << binarised.error;
    PixelImage expected;
    BinarizeImage(screen, expected, 160);
    EXPECT_EQ(binarised.picture.pixels, expected.pixels);
    EXPECT_EQ(binarised.picture.at(0, 0), 0u);          // yellow: mean 157
    EXPECT_EQ(binarised.picture.at(12, 39), 0xF8F8F8u);  // white
}

TEST(CaptureTestButton, FallsBackToTheTemporaryFolder) {
    TempDir temp;
    const char* old = std::getenv("TMPDIR");
    const std::string saved = old ? old : "";
    setenv("TMPDIR", temp.path.c_str(), 1);
    GameScreen game(Screen());
    for (const std::string& folder : {std::string(), std::string("/nonexistent/quillet/settings")}) {
        const CaptureTestResult result = RunCaptureTest(folder);
        EXPECT_EQ(std::filesystem::path(result.picturePath).parent_path(), temp.path);
        EXPECT_EQ(result.binarisedPath, (temp.path / "670.BMP").string());
        EXPECT_TRUE(std::filesystem::exists(result.picturePath));
    }
    if (old) {
        setenv("TMPDIR", saved.c_str(), 1);
    } else {
        unsetenv("TMPDIR");
    }
}

TEST(CaptureTestButton, NoGameWindowWritesNothingButStillReportsTheTime) {
    TempDir folder;
    GameWindow.store(0);
    const CaptureTestResult result = RunCaptureTest(folder.path.string());
    EXPECT_EQ(result.caption, "耗时：50毫秒");
    EXPECT_TRUE(result.picturePath.empty());
    EXPECT_TRUE(result.binarisedPath.empty());
    EXPECT_TRUE(std::filesystem::is_empty(folder.path));
}
