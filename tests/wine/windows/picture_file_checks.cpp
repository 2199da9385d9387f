// PNG files through the Windows Imaging Component, and folders: pictures read back exactly,
// compressed, bad bytes refused; folders with Chinese names made and listed.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/capture.h"
#include "support/check.h"
#include "windows/checks.h"

#undef DeleteFile  // <windows.h>'s macro; the platform's own is meant

namespace windowstest {

namespace {

PixelImage Pattern(int w, int h) {
    PixelImage p;
    p.resize(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            p.at(x, y) = uint32_t(x * 40 & 0xFF) << 16 | uint32_t(y * 50 & 0xFF) << 8 | uint32_t((x + y) * 9 & 0xFF);
    return p;
}

bool ReadsBack(const PixelImage& picture, size_t* size = nullptr) {
    std::vector<uint8_t> png;
    PixelImage back;
    if (!platform::EncodePng(picture, png) || !platform::DecodePng(png, back)) return false;
    if (size) *size = png.size();
    return back.width == picture.width && back.height == picture.height && back.pixels == picture.pixels;
}

// A text drawn by GDI on a flat panel: what the program's own pictures mostly show.
PixelImage TextPanel() {
    platform::FontSpec font;
    font.face = "宋体";
    font.height = -12;
    PixelImage text;
    if (platform::Surface* surface = platform::DrawTextPicture(font, "保存识别截图 每日循环(3/20) 领取奖励")) {
        ReadPixels(surface, text);
        platform::ReleaseSurface(surface);
    }
    PixelImage panel;
    panel.resize(400, 200);
    for (int y = 0; y < panel.height; ++y)
        for (int x = 0; x < panel.width; ++x) {
            const uint32_t ink = x < text.width && y % 40 < text.height ? text.at(x, y % 40) : 0;
            panel.at(x, y) = ink ? 0xF8F8F8 : (x < 200 ? 0x283848 : 0x403020);
        }
    return panel;
}

}  // namespace

void CheckPictureFiles() {
    for (const PixelImage& p : {Pattern(150, 160), Pattern(1, 1), Pattern(997, 3)})
        CHECK_SAID(ReadsBack(p), std::to_string(p.width) + "x" + std::to_string(p.height));
    const PixelImage panel = TextPanel();
    size_t size = 0;
    CHECK(ReadsBack(panel, &size));
    CHECK_SAID(size > 0 && size < panel.pixels.size() * 3 / 10, std::to_string(size) + " bytes");
    std::printf("  png: a 400x200 text panel takes %zu bytes (%zu bytes of pixels)\n", size, panel.pixels.size() * 3);

    std::vector<uint8_t> png;
    CHECK(!platform::EncodePng(PixelImage{}, png) && png.empty());
    PixelImage out;
    CHECK(!platform::DecodePng(std::vector<uint8_t>{}, out) && out.empty());
    const std::vector<uint8_t> text = {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'};
    CHECK(!platform::DecodePng(text, out) && out.empty());
    CHECK(platform::EncodePng(panel, png));
    const std::vector<uint8_t> cut(png.begin(), png.begin() + long(png.size() / 2));
    CHECK(!platform::DecodePng(cut, out) && out.empty());

    // A folder of Chinese names two levels down, a picture in it, listed with its size.
    const std::string folder = platform::PathInFolder(platform::PathInFolder(platform::TempFolder(), "识别截图测试"), "二");
    CHECK(platform::CreateFolder(folder));
    CHECK(platform::CreateFolder(folder));  // already there
    for (const platform::FolderFile& f : platform::FilesInFolder(folder)) platform::DeleteFile(platform::PathInFolder(folder, f.name));
    const std::string file = platform::PathInFolder(folder, "图.png");
    CHECK(platform::WritePngFile(file, panel));
    const std::vector<platform::FolderFile> files = platform::FilesInFolder(folder);
    CHECK_SAID(files.size() == 1 && files[0].name == "图.png" && files[0].size == platform::FileSize(file),
               std::to_string(files.size()) + " files");
    std::vector<uint8_t> bytes;
    CHECK(platform::ReadFileBytes(file, bytes) && platform::DecodePng(bytes, out) && out.pixels == panel.pixels);
    CHECK(platform::WritePngFile("wic_text_panel.png", panel));  // kept with the Wine logs
    CHECK(platform::FilesInFolder(platform::PathInFolder(folder, "没有")).empty());
}

}  // namespace windowstest
