// Captures of a real window through engine/capture.h: the render path (the window prints itself
// into memory) and the device-context path read the same pixels at the same client positions.
#include <string>

#include "capture/checks.h"
#include "capture/client_picture.h"
#include "engine/capture.h"
#include "support/check.h"
#include "support/pictures.h"
#include "support/test_window.h"

namespace capturetest {

namespace {

// The platform handle carries the HWND's value, cast.
platform::WindowHandle HandleOf(HWND window) { return reinterpret_cast<platform::WindowHandle>(window); }

const char* PathName(bool tryRender) { return tryRender ? "render path" : "device-context path"; }

// The area is passed by reference because CaptureArea may rewrite it. A failed capture and a
// failed read both give an empty picture, which the callers' comparisons then report.
PixelImage CapturePicture(HWND window, Rect& area, bool tryRender) {
    Capture capture = CaptureArea(HandleOf(window), area, true, tryRender);
    PixelImage picture;
    if (!capture || !ReadPixels(capture, picture)) return PixelImage();
    return picture;
}

void CheckPath(HWND window, bool tryRender, const PixelImage& expected) {
    const std::string path = PathName(tryRender);

    // An empty area stands for the whole client area and is written back as such.
    Rect area{};
    PixelImage whole = CapturePicture(window, area, tryRender);
    CHECK_SAID((area == Rect{0, 0, ClientWidth, ClientHeight}), path + ": area became " + winetest::Describe(area));
    std::string difference = winetest::DescribeDifference(whole, expected);
    CHECK_SAID(difference.empty(), path + ", whole client: " + difference);
    // Compares two blocks whose colours the message says differ only in the low bits, and the
    // capture must read them as equal. The comparison is skipped on an empty capture, since that
    // failure is already reported above.
    if (!whole.empty()) {
        CHECK_SAID(whole.at(Blocks[0].area.x, Blocks[0].area.y) == whole.at(Blocks[2].area.x, Blocks[2].area.y),
                   path + ": colours apart only in the low bits read differently");
    }

    // Parts of the client area: each block, edges straddling blocks, the caption, the corners.
    std::vector<Rect> parts;
    for (const Block& block : Blocks) parts.push_back(block.area);
    // Block 1 grown by one pixel on each side, so the area crosses the block's edges into the
    // background around it.
    parts.push_back({Blocks[1].area.x - 1, Blocks[1].area.y - 1, Blocks[1].area.w + 2, Blocks[1].area.h + 2});
    // The caption's text with a three-pixel margin above and to the left.
    parts.push_back({CaptionAt.x - 3, CaptionAt.y - 3, 40, 20});
    parts.push_back({0, 0, 5, 5});
    parts.push_back({ClientWidth - 5, ClientHeight - 5, 5, 5});
    parts.push_back({3, 50, 13, 7});
    // Each part is a non-empty area, so the capture must leave it as asked and give exactly the
    // matching crop of the expected picture.
    for (const Rect& part : parts) {
        Rect asked = part;
        PixelImage picture = CapturePicture(window, asked, tryRender);
        CHECK_SAID(asked == part, path + ": a given area was changed");
        difference = winetest::DescribeDifference(picture, winetest::Crop(expected, part));
        CHECK_SAID(difference.empty(), path + ", area " + winetest::Describe(part) + ": " + difference);
    }
}

// An area as wide or as tall as the whole window gives the whole window picture, frame included.
void CheckWholeWindowPicture(HWND window, const PixelImage& expected) {
    RECT outer;
    GetWindowRect(window, &outer);
    POINT clientOrigin{0, 0};
    ClientToScreen(window, &clientOrigin);
    const int width = outer.right - outer.left, height = outer.bottom - outer.top;
    // The client's offset inside the window rectangle. Both offsets are positive only when the
    // window has a frame on its left and top.
    const Rect clientInWindow{clientOrigin.x - outer.left, clientOrigin.y - outer.top, ClientWidth, ClientHeight};
    CHECK_SAID(clientInWindow.x > 0 && clientInWindow.y > 0, "the window has no frame");

    // Tries three areas on the render path: the exact window size, one wider than the window that
    // starts inside it, and one as tall as the window. Each must give a picture of the window's
    // full size.
    for (Rect asked : {Rect{0, 0, width, height}, Rect{5, 5, width + 10, 20}, Rect{0, 0, 30, height}}) {
        const std::string said = "area " + winetest::Describe(asked);
        PixelImage picture = CapturePicture(window, asked, true);
        if (!CHECK_SAID(picture.width == width && picture.height == height,
                        said + ": " + std::to_string(picture.width) + "x" + std::to_string(picture.height)))
            continue;
        // The top-left pixel lies in the frame, and it must equal PrintedFrameColour passed
        // through MaskedPixel.
        CHECK_SAID(picture.at(0, 0) == winetest::MaskedPixel(winetest::PrintedFrameColour), said);
        std::string difference = winetest::DescribeDifference(winetest::Crop(picture, clientInWindow), expected);
        CHECK_SAID(difference.empty(), said + ", client part: " + difference);
    }
}

void CheckMinimised(HWND window, const PixelImage& expected) {
    ShowWindow(window, SW_MINIMIZE);
    // Pumping messages for 300 ms lets the window finish minimising before the checks run.
    winetest::PumpMessagesFor(300);
    CHECK(platform::IsWindowMinimised(HandleOf(window)));
    Rect area;
    // While the window is minimised its client area cannot be had, and the area is left zeroed.
    CHECK(!WindowArea(HandleOf(window), area, AreaClient) && area == Rect{});
    // Neither path may capture a minimised window, and CaptureImage must fail too. After
    // restoring, the whole client must again match the expected picture.
    for (bool tryRender : {true, false}) {
        Rect whole{};
        Capture capture = CaptureArea(HandleOf(window), whole, true, tryRender);
        CHECK_SAID(!capture, std::string(PathName(tryRender)) + " captured a minimised window");
    }
    Rect whole{};
    PixelImage picture;
    CHECK(!CaptureImage(HandleOf(window), whole, picture));

    ShowWindow(window, SW_RESTORE);
    winetest::PumpMessagesFor(300);
    CHECK(!platform::IsWindowMinimised(HandleOf(window)));
    whole = Rect{};
    CHECK(CaptureImage(HandleOf(window), whole, picture));
    std::string difference = winetest::DescribeDifference(picture, expected);
    CHECK_SAID(difference.empty(), "after restoring: " + difference);
}

// A window's own device context is only a source to copy from.
void CheckWindowContexts(HWND window) {
    using Kind = platform::WindowContextKind;
    // Each of the four context kinds must exist, yet reading its bits must fail. A zero handle
    // must give no context at all.
    for (Kind kind : {Kind::ClientWithOptions, Kind::WindowWithOptions, Kind::Client, Kind::WholeWindow}) {
        platform::Surface* context = platform::WindowContext(HandleOf(window), kind);
        CHECK_SAID(context != nullptr, "context kind " + std::to_string(int(kind)));
        platform::BitmapBits bits;
        CHECK(!platform::ReadSurfaceBits(context, bits));
        platform::ReleaseSurface(context);
    }
    CHECK(platform::WindowContext(0, Kind::Client) == nullptr);
}

// A window that ignores every request to print itself, as a window of another process can look
// to PrintWindow: the render "succeeds" without drawing, and the capture must copy from the
// screen instead.
constexpr COLORREF SilentWindowColour = RGB(0x30, 0xA0, 0x58);

// Returns 0 without drawing for the print messages and for WM_ERASEBKGND. Only WM_PAINT fills the
// client, so the colour reaches the screen but never a print.
LRESULT CALLBACK SilentWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PRINT:
    case WM_PRINTCLIENT:
    case WM_ERASEBKGND:
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        HBRUSH brush = CreateSolidBrush(SilentWindowColour);
        RECT client;
        GetClientRect(window, &client);
        FillRect(dc, &client, brush);
        DeleteObject(brush);
        EndPaint(window, &paint);
        return 0;
    }
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

void CheckSilentWindow() {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = SilentWindowProcedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"QuilletSilentWindow";
    RegisterClassExW(&windowClass);
    // A topmost popup, so no other window covers it where the screen copy reads.
    HWND window = CreateWindowExW(WS_EX_TOPMOST, L"QuilletSilentWindow", L"", WS_POPUP | WS_VISIBLE, 500, 300, 64, 48,
                                  nullptr, nullptr, windowClass.hInstance, nullptr);
    if (!CHECK_SAID(window != nullptr, "no silent window")) return;
    UpdateWindow(window);
    winetest::PumpMessagesFor(200);

    platform::Surface* memory = platform::CreateMemorySurface(64, 48, platform::DisplayBitsPerPixel());
    // Rendering into a memory surface must report failure, since the window drew nothing.
    CHECK_SAID(memory && !platform::RenderWindowInto(memory, HandleOf(window)), "a render that drew nothing counted");
    platform::ReleaseSurface(memory);

    // A 16 by 16 area well inside the 64 by 48 client, away from its edges.
    Rect area{8, 8, 16, 16};
    const PixelImage picture = CapturePicture(window, area, true);
    // COLORREF keeps red in the low byte, while the pixel form has red in bits 16 to 23, so red
    // and blue swap. RGB(0x30, 0xA0, 0x58) is 0x0058A030 and becomes 0x0030A058 before ColourMask
    // is applied.
    const uint32_t expected = ((SilentWindowColour & 0xFF) << 16 | (SilentWindowColour & 0xFF00) |
                               (SilentWindowColour >> 16 & 0xFF)) & ColourMask;
    // The picture must be exactly 16 by 16 with every pixel that colour; a wrong size fails at
    // once.
    bool allExpected = picture.width == 16 && picture.height == 16;
    for (uint32_t pixel : picture.pixels) allExpected = allExpected && pixel == expected;
    CHECK_SAID(allExpected, "the capture did not fall back to the screen: " + winetest::Describe(area));
    DestroyWindow(window);
    winetest::PumpMessagesFor(50);
}

}  // namespace

// Runs the silent-window check first, on its own window. It then builds the expected client
// picture around the caption text drawn in the caption font, and checks one test window: both
// capture paths, the whole-window picture and its contexts. Minimising and restoring come last.
void CheckWindowCaptures() {
    CheckSilentWindow();

    PixelImage caption = winetest::TakePicture(platform::DrawTextPicture(CaptionFont(), CaptionTextUtf8));
    CHECK_SAID(!caption.empty(), "no caption picture to compare with");
    const PixelImage expected = ExpectedClientPicture(caption);

    winetest::TestWindowSetup setup;
    setup.title = L"Quillet capture test";
    setup.x = 60;
    setup.y = 40;
    setup.clientWidth = ClientWidth;
    setup.clientHeight = ClientHeight;
    setup.paint = PaintClient;
    HWND window = winetest::CreateTestWindow(setup);
    // Carries the system error code into the message when the window cannot be made.
    if (!CHECK_SAID(window != nullptr, "no test window, error " + std::to_string(GetLastError()))) return;
    Rect client;
    CHECK(platform::GetClientArea(HandleOf(window), client) && client == (Rect{0, 0, ClientWidth, ClientHeight}));

    CheckPath(window, true, expected);
    CheckPath(window, false, expected);
    CheckWholeWindowPicture(window, expected);
    CheckWindowContexts(window);
    CheckMinimised(window, expected);
    // Pumps briefly after destroying so the window's remaining messages are handled before
    // returning.
    DestroyWindow(window);
    winetest::PumpMessagesFor(50);
}

}  // namespace capturetest
