// Fixtures of the quiz tests: a private temporary folder, the activity log collected in full, the
// question bank reset, and texts drawn with the platform rasteriser.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "engine/activity_log.h"
#include "engine/capture.h"
#include "platform/platform.h"
#include "quiz/question_bank.h"
#include "support/collected_log.h"

namespace quiz_fixture {

using testing_support::CollectedLog;

// The temporary folder (TMPDIR) pointed at a fresh folder for the test, and a settings folder.
struct TempFolders {
    std::filesystem::path root;
    std::filesystem::path temp;
    std::filesystem::path settings;
    std::string previous;
    bool hadPrevious = false;

    TempFolders() {
        const char* old = std::getenv("TMPDIR");
        hadPrevious = old != nullptr;
        if (old) previous = old;
        root = std::filesystem::temp_directory_path() /
               ("quillet_quiz_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(root);
        temp = root / "temp";
        settings = root / "settings";
        std::filesystem::create_directories(temp);
        std::filesystem::create_directories(settings);
        setenv("TMPDIR", temp.c_str(), 1);
    }
    ~TempFolders() {
        if (hadPrevious)
            setenv("TMPDIR", previous.c_str(), 1);
        else
            unsetenv("TMPDIR");
        std::filesystem::remove_all(root);
    }
};

// GBK bank text from UTF-8 lines, each ended by CR LF.
inline std::string GbkBank(const std::vector<std::string>& utf8Lines) {
    std::string out;
    for (const std::string& line : utf8Lines) out += platform::Utf8ToGbk(line) + "\r\n";
    return out;
}

inline void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    ASSERT_TRUE(platform::WriteFileBytes(
        path.string(), std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())));
}

// Draws the text (face "宋体", the given height) in `colour` with the top-left of its drawing
// (margin included) at (x, y); ink pixels only, the picture around stays as it is.
inline void DrawText(PixelImage& target, int x, int y, const std::string& text, int height, uint32_t colour) {
    platform::FontSpec font;
    font.face = "宋体";
    font.height = height;
    platform::Surface* surface = platform::DrawTextPicture(font, text);
    if (!surface) return;
    PixelImage drawn;
    ReadPixels(surface, drawn);
    platform::ReleaseSurface(surface);
    for (int dy = 0; dy < drawn.height; ++dy)
        for (int dx = 0; dx < drawn.width; ++dx) {
            const int tx = x + dx, ty = y + dy;
            if (drawn.at(dx, dy) != 0 && tx >= 0 && ty >= 0 && tx < target.width && ty < target.height)
                target.at(tx, ty) = colour;
        }
}

}  // namespace quiz_fixture
