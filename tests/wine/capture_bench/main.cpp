// wine_capture_bench_test: the cost of the real capture path under Wine. Starts the test browser
// (the simulated game in the Chrome edition's window chain), finds its game window as the program
// does, and times, each as a ratio to a plain copy of the same window's pixels in the same run:
//   wine-capture          a whole capture of the client area (render request, picture bits, crop,
//                         the masked picture), as every search makes one
//   wine-capture-render   of it: the window asked to render itself into memory
//   wine-capture-crop     of it: the client area copied out of the rendered window picture
//   wine-capture-context  of it, when the window did not render: the client area copied from the
//                         window's device context (or from the screen where that copy fails)
//   wine-capture-bits     of it: the copy's bits read from the system
//   wine-capture-convert  of it: those bits turned into the masked picture
//   wine-findtext         a whole FindText of a caption the game does not show (its template, the
//                         capture and the search of the whole client area)
//   wine-findtext-template  of it: the caption drawn and made a template
//   wine-findtext-search    of it: the search of the captured picture
// Lines in the benchmark format ("<name>: <ratio>x baseline (...)"); no goal yet. The checks (the
// game window found, a caption it shows found) make the summary line.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "browser/browser_protocol.h"
#include "engine/capture.h"
#include "engine/game_globals.h"
#include "engine/text_search.h"
#include "gamewindow/window_globals.h"
#include "gamewindow/window_search.h"
#include "platform/platform.h"
#include "support/check.h"

namespace {

double Now() {
    static const double frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return double(f.QuadPart);
    }();
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    return double(counter.QuadPart) / frequency;
}

// The shortest of `runs` timings of `step`, in seconds: the wall time of a step also counts the X
// server's and the Wine server's work, and on a shared machine whatever else ran meanwhile; the
// shortest run is the one least disturbed.
double Shortest(int runs, const std::function<void()>& step) {
    double shortest = 1e9;
    for (int i = 0; i < runs; ++i) {
        const double start = Now();
        step();
        shortest = std::min(shortest, Now() - start);
    }
    return shortest;
}

struct Browser {
    PROCESS_INFORMATION process{};
    HWND frame = nullptr;
};

std::wstring ProgramFolder() {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder = path;
    return folder.substr(0, folder.find_last_of(L"\\/") + 1);
}

bool StartBrowser(Browser& browser) {
    std::wstring command = L"\"" + ProgramFolder() + L"quillet_test_browser.exe\" /chrome";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &browser.process))
        return false;
    for (int wait = 0; wait < 200 && !browser.frame; ++wait) {
        Sleep(100);
        HWND window = nullptr;
        while ((window = FindWindowExW(nullptr, window, L"Chrome_WidgetWin_1", nullptr)) != nullptr) {
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            if (owner == browser.process.dwProcessId) browser.frame = window;
        }
    }
    return browser.frame != nullptr;
}

void EndBrowser(Browser& browser) {
    if (!browser.process.hProcess) return;
    if (browser.frame) PostMessageW(browser.frame, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(browser.process.hProcess, 5000) != WAIT_OBJECT_0)
        TerminateProcess(browser.process.hProcess, 1);
    CloseHandle(browser.process.hThread);
    CloseHandle(browser.process.hProcess);
    browser.process = {};
}

void PrintRatio(const char* name, double seconds, double baseline) {
    std::printf("%s: %.2fx baseline (%.2f ms; no goal yet)\n", name, seconds / baseline, seconds * 1e3);
}

void Measure() {
    const platform::WindowHandle window = GameWindow.load();
    Rect whole{};
    PixelImage picture;
    if (!CHECK(CaptureImage(window, whole, picture))) return;
    CHECK_SAID(picture.width == testbrowser::GameWidth && picture.height == testbrowser::GameHeight,
               std::to_string(picture.width) + " x " + std::to_string(picture.height));

    std::vector<uint32_t> copy(picture.pixels.size());
    const double baseline = Shortest(51, [&] {
        std::memcpy(copy.data(), picture.pixels.data(), picture.pixels.size() * sizeof(uint32_t));
    });
    std::printf("baseline: a plain copy of the %d x %d game window's pixels takes %.3f ms\n", picture.width,
                picture.height, baseline * 1e3);

    const double capture = Shortest(15, [&] {
        Rect area{};
        PixelImage image;
        CaptureImage(window, area, image);
    });
    PrintRatio("wine-capture", capture, baseline);

    // The steps of a capture one by one, on the same window.
    Rect outer;
    WindowArea(window, outer, 0);
    Rect client;
    WindowArea(window, client, AreaClient);
    const Rect clientPart{client.x - outer.x, client.y - outer.y, client.w, client.h};
    const double render = Shortest(15, [&] {
        platform::Surface* surface = platform::CreateMemorySurface(outer.w, outer.h, DisplayBitsPerPixel());
        platform::RenderWindowInto(surface, window);
        platform::ReleaseSurface(surface);
    });
    const double surfaceOnly = Shortest(15, [&] {
        platform::ReleaseSurface(platform::CreateMemorySurface(outer.w, outer.h, DisplayBitsPerPixel()));
    });
    platform::Surface* rendered = platform::CreateMemorySurface(outer.w, outer.h, DisplayBitsPerPixel());
    const bool didRender = platform::RenderWindowInto(rendered, window);
    std::printf("wine-capture-render: %.2fx baseline (%.2f ms, of which %.2f ms making the surface; %s)\n",
                render / baseline, render * 1e3, surfaceOnly * 1e3,
                didRender ? "the window rendered itself" : "the window did not render: copied from its context");
    const double crop = Shortest(15, [&] { platform::ReleaseSurface(platform::CopySurfaceArea(rendered, clientPart)); });
    PrintRatio("wine-capture-crop", crop, baseline);
    const double fromContext = Shortest(15, [&] {
        platform::Surface* context = platform::WindowContext(window, platform::WindowContextKind::ClientWithOptions);
        platform::ReleaseSurface(platform::CopySurfaceArea(context, {0, 0, client.w, client.h}));
        platform::ReleaseSurface(context);
    });
    PrintRatio("wine-capture-context", fromContext, baseline);
    platform::Surface* cropped = platform::CopySurfaceArea(rendered, clientPart);
    platform::BitmapBits bits;
    const double read = Shortest(15, [&] { platform::ReadSurfaceBits(cropped, bits); });
    PrintRatio("wine-capture-bits", read, baseline);
    PixelImage converted;
    const double convert = Shortest(15, [&] { platform::ConvertBitmapBits(bits, converted); });
    PrintRatio("wine-capture-convert", convert, baseline);
    platform::ReleaseSurface(cropped);
    platform::ReleaseSurface(rendered);

    Point at;
    const double findText = Shortest(9, [&] { FindText({}, "领取奖励", false, at); });
    PrintRatio("wine-findtext", findText, baseline);
    const std::string absent = "领取奖励";
    const double makeTemplate = Shortest(9, [&] { MakeTextTemplate(absent); });
    PrintRatio("wine-findtext-template", makeTemplate, baseline);
    const TextTemplate caption = MakeTextTemplate(absent);
    const double search = Shortest(9, [&] { FindTemplateInPicture(picture, caption, -1, {}, TopDown, at); });
    PrintRatio("wine-findtext-search", search, baseline);
    CHECK_SAID(at.x == 0 && at.y == 0, "a caption the game does not show was found");
    CHECK_SAID(FindText({}, "任务追踪", false, at), "the quest tracker's caption was not found");
}

}  // namespace

int main() {
    Browser browser;
    if (CHECK(StartBrowser(browser))) {
        BrowserEdition.store(1);  // the Chrome edition's window chain
        for (int attempt = 0; attempt < 50 && !FindGameWindowOnce(); ++attempt) Sleep(200);
        if (CHECK(GameWindow.load() != 0)) Measure();
    }
    EndBrowser(browser);
    return winetest::Summary();
}
