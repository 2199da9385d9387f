// The clipboard, the screensaver switch and the tray icon.
#include <cstring>
#include <string>
#include <vector>

#include "support/check.h"
#include "windows/checks.h"

namespace windowstest {

namespace {

// A one-image .ico file: 16 x 16 pixels, 32 bits, all of one colour, with an empty mask.
std::vector<uint8_t> MakeIconFile() {
    constexpr int Size = 16;
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = Size;
    header.biHeight = Size * 2;  // colour rows, then mask rows
    header.biPlanes = 1;
    header.biBitCount = 32;
    std::vector<uint8_t> image(sizeof header);
    std::memcpy(image.data(), &header, sizeof header);
    for (int i = 0; i < Size * Size; ++i) image.insert(image.end(), {0x30, 0x60, 0xC0, 0xFF});
    image.insert(image.end(), size_t(Size * 4), 0);  // mask rows: 16 bits padded to 4 bytes each

    auto put16 = [](std::vector<uint8_t>& out, uint32_t v) { out.insert(out.end(), {uint8_t(v), uint8_t(v >> 8)}); };
    auto put32 = [&](std::vector<uint8_t>& out, uint32_t v) {
        put16(out, v & 0xFFFF);
        put16(out, v >> 16);
    };
    std::vector<uint8_t> file;
    put16(file, 0);
    put16(file, 1);
    put16(file, 1);
    file.insert(file.end(), {uint8_t(Size), uint8_t(Size), 0, 0});
    put16(file, 1);
    put16(file, 32);
    put32(file, uint32_t(image.size()));
    put32(file, 6 + 16);
    file.insert(file.end(), image.begin(), image.end());
    return file;
}

}  // namespace

void CheckDesktopServices() {
    for (std::string text : {"确定 OK\r\n第二行", "plain", ""}) {
        CHECK(platform::SetClipboardText(text));
        CHECK_SAID(platform::ClipboardText() == text, platform::ClipboardText());
    }

    const bool wasActive = platform::ScreensaverActive();
    CHECK(platform::SetScreensaverActive(!wasActive));
    CHECK(platform::ScreensaverActive() == !wasActive);
    CHECK(platform::SetScreensaverActive(wasActive));
    CHECK(platform::ScreensaverActive() == wasActive);

    HWND window = MakeTopLevel(L"Quillet tray", 260, 260, 100, 60);
    if (!CHECK(window)) return;
    const platform::WindowHandle handle = HandleOf(window);
    CHECK(platform::ShowTrayIcon(handle, "Quillet 2.2", {}));
    CHECK(platform::ShowTrayIcon(handle, "Quillet 图标", MakeIconFile()));  // replaces the icon shown
    CHECK(platform::ShowTrayIcon(handle, "not an icon", {1, 2, 3}));      // falls back to the default
    CHECK(platform::RemoveTrayIcon(handle));
    CHECK(!platform::RemoveTrayIcon(handle));
    DestroyWindow(window);
    CHECK(!platform::ShowTrayIcon(handle, "gone", {}));
}

}  // namespace windowstest
