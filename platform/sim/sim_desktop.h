// The simulated desktop: an in-process window tree that the sim backend of platform.h works on.
//
// A test (or the demo) makes a SimDesktop, installs it with DesktopScope, and adds windows with
// a class, a title, a rectangle and a painter that produces the client area's pixels. Messages
// posted to a window are logged and handed to its message handler. Painters and handlers are
// called without the desktop's lock held, so they may call back into the desktop.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/types.h"

namespace sim {

using platform::WindowHandle;

struct PostedMessage {
    int64_t timeMs = 0;
    uint32_t message = 0;
    uintptr_t wParam = 0;
    intptr_t lParam = 0;
    bool sent = false;  // sent with a time-out rather than posted
};

// Space the frame takes around the client area.
struct FrameInsets {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

struct WindowSpec {
    WindowHandle parent = 0;  // 0: a top-level window
    std::string className;
    std::string title;
    Rect rect;                // outer rectangle, relative to the parent's client area
    FrameInsets frame;
    uint32_t frameColour = 0x405870;
    bool visible = true;
};

// Fills the client area (already sized, black) with 0x00RRGGBB pixels.
using Painter = std::function<void(PixelImage& client)>;
// A client area as it was at one moment, drawn part by part on request: the client's `area`
// (inside the client) goes into `out` with its top left at `at`. Drawing only what is looked at
// keeps a small capture from costing a whole frame.
using AreaDrawer = std::function<void(const Rect& area, PixelImage& out, Point at)>;
// Brings the window's content up to now and returns how to draw it as it is now.
using PictureTaker = std::function<AreaDrawer(int clientWidth, int clientHeight)>;

// A window's picture as the render service takes it, frame included or the client area alone.
struct WindowPicture {
    int width = 0;
    int height = 0;
    Rect client;              // where the client area sits in the picture
    uint32_t frameColour = 0;
    AreaDrawer drawClient;    // null: a black client area
    // Draws `area` of the picture (clipped to the picture) into `out` with its top left at `at`.
    void Draw(Rect area, PixelImage& out, Point at) const;
};
using MessageHandler = std::function<void(uint32_t message, uintptr_t wParam, intptr_t lParam)>;

class SimDesktop {
public:
    explicit SimDesktop(int width = 1920, int height = 1080, int bitsPerPixel = 32);
    ~SimDesktop();

    WindowHandle AddWindow(const WindowSpec& shape);
    void DestroyWindow(WindowHandle window);  // and its children
    void SetPainter(WindowHandle window, Painter painter);
    // Instead of a painter: a window whose content is drawn part by part (see AreaDrawer).
    void SetPictureTaker(WindowHandle window, PictureTaker taker);
    void SetMessageHandler(WindowHandle window, MessageHandler handler);

    void MoveWindow(WindowHandle window, const Rect& rect);  // relative to the parent's client area
    void SetMinimised(WindowHandle window, bool minimised);
    void SetVisible(WindowHandle window, bool visible);
    void SetTitle(WindowHandle window, const std::string& title);
    // Fault switches for the two capture paths.
    void SetRenderFails(WindowHandle window, bool fails);
    void SetContextFails(WindowHandle window, bool fails);
    // Both capture paths give a black client area (as a plug-in drawing past the system does).
    void SetPictureBlank(WindowHandle window, bool blank);

    // Top-level windows cover one another in list order: the first one lies on top. New windows
    // go to the bottom; this one is brought to the top.
    void BringToTop(WindowHandle topLevel);
    WindowHandle Above(WindowHandle topLevel) const;
    // What the screen shows over the window's client area: the top-level windows above the
    // window's own, each with its screen rectangle, top one last.
    struct CoveringWindow {
        WindowHandle window = 0;
        Rect screen;
    };
    std::vector<CoveringWindow> WindowsOver(WindowHandle window) const;

    void SetDisplay(int width, int height, int bitsPerPixel);
    int displayWidth() const;
    int displayHeight() const;
    int bitsPerPixel() const;

    std::vector<PostedMessage> Messages(WindowHandle window) const;
    void ClearMessages(WindowHandle window);

    // The window's picture as the render service produces it: frame and client area.
    bool RenderWindow(WindowHandle window, PixelImage& out);
    // Just the client area.
    bool RenderClient(WindowHandle window, PixelImage& out);
    // The same, taken now and drawn later part by part; null when the window is gone or
    // minimised.
    std::shared_ptr<const WindowPicture> TakePicture(WindowHandle window, bool withFrame);

    // --- what the platform backend reads
    WindowHandle FirstChild(WindowHandle parent) const;
    WindowHandle NextSibling(WindowHandle window) const;
    WindowHandle Parent(WindowHandle window) const;
    bool Alive(WindowHandle window) const;
    std::string ClassName(WindowHandle window) const;
    std::string Title(WindowHandle window) const;
    bool Visible(WindowHandle window) const;
    bool Minimised(WindowHandle window) const;
    bool RenderFails(WindowHandle window) const;
    bool ContextFails(WindowHandle window) const;
    bool ScreenRect(WindowHandle window, Rect& out) const;
    bool ClientSize(WindowHandle window, Rect& out) const;
    bool ClientOrigin(WindowHandle window, Point& out) const;
    bool Deliver(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam, bool sent);

    // --- window control, shell and input state (window_control.cpp)
    struct TrayIcon {
        std::string tip;
        size_t iconBytes = 0;
    };
    struct HotKey {
        WindowHandle window = 0;
        int id = 0;
        uint32_t modifiers = 0;
        uint32_t virtualKey = 0;
    };
    // One change of a thread's input state, in the order they happened.
    struct InputStateChange {
        enum Kind { Join, Unjoin, Keyboard } kind = Keyboard;
        uint64_t thread = 0;
        uint64_t withThread = 0;  // Join and Unjoin
        platform::KeyboardState keyboard{};  // Keyboard
    };
    // Every window belongs to this thread unless told otherwise.
    static constexpr uint64_t DesktopUiThread = 0x5100;

    void SetWindowThread(WindowHandle window, uint64_t thread);
    uint64_t WindowThread(WindowHandle window) const;
    void SetEnabled(WindowHandle window, bool enabled);
    bool Enabled(WindowHandle window) const;
    void SetOwner(WindowHandle window, WindowHandle owner);
    WindowHandle Owner(WindowHandle window) const;
    void SetTrayIcon(WindowHandle window, const TrayIcon& icon);
    void RemoveTrayIcon(WindowHandle window);
    bool FindTrayIcon(WindowHandle window, TrayIcon& out) const;
    // A mouse event on the window's tray icon; false when it shows none.
    bool ClickTrayIcon(WindowHandle window, intptr_t mouseMessage);
    void SetScreensaverActive(bool active);
    bool ScreensaverActive() const;
    bool AddHotKey(const HotKey& hotKey);
    bool RemoveHotKey(WindowHandle window, int id);
    std::vector<HotKey> HotKeys() const;
    // The key pressed: the registered window gets the hot-key message; false when none is.
    bool PressHotKey(uint32_t modifiers, uint32_t virtualKey);
    void RecordInputState(const InputStateChange& change);
    std::vector<InputStateChange> InputStateChanges() const;
    void ClearInputStateChanges();
    void SetCursor(Point at);
    Point Cursor() const;
    void SetClipboard(const std::string& text);
    std::string Clipboard() const;

    // --- started programs, the system's version, maximised windows, program ends
    // (system_services.cpp)
    struct ProcessLaunch {
        std::string file;
        std::string parameters;
        bool waited = false;
        int64_t timeMs = 0;  // when it was started
    };
    // Called (without the desktop's lock) when a program starts; returns how long it runs before
    // it exits, in milliseconds. It may add the program's windows.
    using ProcessRunner = std::function<int(const ProcessLaunch& launch)>;
    void SetProcessRunner(ProcessRunner runner);
    std::vector<ProcessLaunch> Launches() const;
    void RecordLaunch(const ProcessLaunch& launch);
    ProcessRunner Runner() const;
    void SetOsVersion(platform::OsVersionNumber version);
    platform::OsVersionNumber OsVersion() const;
    void SetMaximised(WindowHandle window);
    bool Maximised(WindowHandle window) const;
    void RecordProgramEnd();
    int ProgramEnds() const;
    // After `skipped` more thread starts, the next `count` fail, as when the system has no room
    // for another thread.
    void FailThreadStarts(int count, int skipped = 0);
    bool TakeThreadStartFailure();
    // The display's scale in dots per inch (96: 100%), as the system's scaling setting gives it.
    void SetDpi(int dpi);
    int Dpi() const;
    // How the program of a top-level window handles the scale (aware unless told otherwise).
    void SetDpiAwareness(WindowHandle topLevel, platform::DpiAwareness awareness);
    platform::DpiAwareness DpiAwareness(WindowHandle window) const;

    // --- claims between running copies of the program (claims.cpp). The calling code runs as one
    // simulated process at a time (1 unless told otherwise): a test plays several copies by
    // switching, and kills one with EndProcess.
    void SetCurrentProcess(uint64_t process);
    uint64_t CurrentProcess() const;
    bool TakeClaim(const std::string& name);
    void ReleaseClaim(const std::string& name);
    // The process is gone: every claim it held is free again, as the system frees a killed
    // process's objects.
    void EndProcess(uint64_t process);
    // The process holding the claim; 0 when none does.
    uint64_t ClaimOwner(const std::string& name) const;

private:
    struct ClaimRecords {
        uint64_t currentProcess = 1;
        std::map<std::string, uint64_t> owners;
    };
    ClaimRecords claims_;

    struct SystemRecords {
        std::vector<ProcessLaunch> launches;
        ProcessRunner runner;
        platform::OsVersionNumber osVersion{10, 0};
        std::vector<WindowHandle> maximised;
        int programEnds = 0;
        int threadStartsToFail = 0;
        int threadStartsBeforeFailing = 0;
        int dpi = 96;
        std::map<WindowHandle, platform::DpiAwareness> dpiAwareness;
    };
    SystemRecords system_;

    struct ControlRecords {
        std::map<WindowHandle, uint64_t> threads;
        std::map<WindowHandle, bool> disabled;
        std::map<WindowHandle, WindowHandle> owners;
        std::map<WindowHandle, TrayIcon> trayIcons;
        std::vector<HotKey> hotKeys;
        std::vector<InputStateChange> inputChanges;
        bool screensaverActive = true;
        Point cursor;
        std::string clipboard;
    };
    ControlRecords controls_;

    struct Window;
    Window* Find(WindowHandle window) const;
    bool ScreenRectLocked(const Window* w, Rect& out) const;

    mutable std::recursive_mutex lock_;
    std::map<WindowHandle, std::unique_ptr<Window>> windows_;
    std::vector<WindowHandle> topLevel_;
    WindowHandle nextHandle_ = 0x10010;
    int width_;
    int height_;
    int bitsPerPixel_;
};

// The desktop the platform functions work on. Without one installed they see an empty desktop.
SimDesktop& CurrentDesktop();

class DesktopScope {
public:
    explicit DesktopScope(SimDesktop& desktop);
    ~DesktopScope();
    DesktopScope(const DesktopScope&) = delete;
    DesktopScope& operator=(const DesktopScope&) = delete;

private:
    SimDesktop* previous_;
};

}  // namespace sim
