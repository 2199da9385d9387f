// The capture test (handler of the button "测试"), writing into a folder the user can
// write (see capture_test_button.h).
#include "engine/capture_test_button.h"

#include <cstdio>

#include "engine/capture.h"
#include "engine/game_globals.h"
#include "engine/text_search.h"
#include "platform/platform.h"

namespace {

// Little-endian writers into a buffer already sized by the caller, as the BMP header fields need;
// they never grow it.
void Put16(std::vector<uint8_t>& out, size_t at, uint32_t v) {
    out[at] = uint8_t(v);
    out[at + 1] = uint8_t(v >> 8);
}
void Put32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + size_t(i)] = uint8_t(v >> (8 * i));
}

// The surface stays held for waitBeforeReleaseMs after reading and is released whether or not the
// read succeeded.
bool CaptureWholeClientArea(PixelImage& image, int waitBeforeReleaseMs) {
    Rect whole{};
    Capture capture = CaptureArea(GameWindow.load(), whole, true, true);
    const bool read = capture && ReadPixels(capture, image) && !image.empty();
    platform::SleepMs(waitBeforeReleaseMs);
    ReleaseCapture(capture);
    return read;
}

// Writes into the folder, else into the temporary folder; the path written, or empty.
std::string WriteInto(const std::string& folder, const std::string& name, const std::vector<uint8_t>& bytes) {
    // The given folder first, then the temporary folder; an empty entry is skipped, and a slash is
    // added only when the folder does not already end in one.
    for (const std::string& where : {folder, platform::TempFolder()}) {
        if (where.empty()) continue;
        const char last = where.back();
        const std::string path = where + (last == '/' || last == '\\' ? "" : "/") + name;
        if (platform::WriteFileBytes(path, bytes)) return path;
    }
    return {};
}

}  // namespace

std::vector<uint8_t> EncodeBmp32(const PixelImage& picture) {
    if (picture.empty()) return {};
    const uint32_t width = uint32_t(picture.width), height = uint32_t(picture.height);
    // Four bytes a pixel and no row padding, as 32-bit rows need none: 1440 x 840 gives 4,838,400
    // bytes, plus the 0x36-byte headers for a 4,838,454-byte file.
    const uint32_t imageSize = width * 4 * height;
    std::vector<uint8_t> out(0x36 + size_t(imageSize), 0);
    out[0] = 'B';
    out[1] = 'M';
    Put32(out, 2, 0x36 + imageSize);  // file size
    Put32(out, 10, 0x36);             // pixel data offset
    Put32(out, 14, 0x28);             // info header size
    Put32(out, 18, width);
    Put32(out, 22, height);           // positive: rows bottom-up
    Put16(out, 26, 1);                // planes
    Put16(out, 28, 32);               // bits per pixel
    Put32(out, 30, 0);                // no compression
    Put32(out, 34, imageSize);
    Put32(out, 38, 0xEC4);            // pixels per metre
    Put32(out, 42, 0xEC4);
    size_t at = 0x36;
    // Last picture row first, matching the positive height.
    for (int32_t y = picture.height - 1; y >= 0; --y) {
        const uint32_t* row = picture.row(y);
        for (int32_t x = 0; x < picture.width; ++x, at += 4) Put32(out, at, row[x]);  // B, G, R, 0
    }
    return out;
}

CaptureTestResult RunCaptureTest(const std::string& folder) {
    CaptureTestResult result;
    const int64_t start = platform::MonotonicMs();

    PixelImage picture;
    Rect whole{};
    // The same capture, read, hold and release as CaptureWholeClientArea, but with the BMP written
    // in between, so the caption's time covers encoding and writing too; the start time goes into
    // the picture's name.
    Capture capture = CaptureArea(GameWindow.load(), whole, true, true);
    const bool read = capture && ReadPixels(capture, picture) && !picture.empty();
    if (read) result.picturePath = WriteInto(folder, "位图" + std::to_string(start) + ".bmp", EncodeBmp32(picture));
    platform::SleepMs(50);
    ReleaseCapture(capture);
    result.caption = "耗时：" + std::to_string(platform::MonotonicMs() - start) + "毫秒";

    PixelImage second;
    if (CaptureWholeClientArea(second, 100)) {
        // Binarised in place with threshold 160, then written under a fixed name; the path stays
        // empty when the capture or both writes fail.
        BinarizeImage(second, second, 160);
        result.binarisedPath = WriteInto(folder, "670.BMP", EncodeBmp32(second));
    }
    return result;
}
