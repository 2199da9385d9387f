// The one seam between Quillet's portable core and the system it runs on.
//
// Two backends implement every operation here: platform/win32 (the real Windows API) and
// platform/sim (an in-process simulated desktop with a virtual clock, used by the tests, the
// benchmarks and the headless demo). The backend is chosen at link time.
//
// Texts are UTF-8 on this side of the seam. Window handles are opaque numbers; 0 is "none".
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/types.h"

namespace platform {

using WindowHandle = std::uintptr_t;

// ---------------------------------------------------------------------------------------------
// Window tree

// The desktop; a parent of 0 in FirstChild means the desktop, so its children are the
// top-level windows.
WindowHandle DesktopWindow();
WindowHandle FirstChild(WindowHandle parent);
WindowHandle NextSibling(WindowHandle window);
WindowHandle ParentWindow(WindowHandle window);    // 0 for top-level windows
WindowHandle TopLevelWindow(WindowHandle window);  // the window itself when top-level
bool IsWindowAlive(WindowHandle window);
std::string WindowClassName(WindowHandle window);
std::string WindowTitle(WindowHandle window);
bool SetWindowTitle(WindowHandle window, const std::string& title);
bool IsWindowVisible(WindowHandle window);
// True when the window's placement record reports it minimised.
bool IsWindowMinimised(WindowHandle window);

// Outer rectangle, frame included, in screen coordinates ({left, top, width, height}).
bool GetWindowScreenRect(WindowHandle window, Rect& out);
// Client area size as {0, 0, width, height}.
bool GetClientArea(WindowHandle window, Rect& out);
// Screen position of the client area's top-left corner.
bool ClientOriginOnScreen(WindowHandle window, Point& out);

// Primary display size and colour depth of the current display mode.
int DisplayWidth();
int DisplayHeight();
int DisplayBitsPerPixel();

// ---------------------------------------------------------------------------------------------
// Messages

bool PostWindowMessage(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);
// Sent (not posted) with a time-out and the abort-if-hung option; false when it timed out or
// the window is gone.
bool SendWindowMessageTimeout(WindowHandle window, uint32_t message, uintptr_t wParam,
                              intptr_t lParam, int timeoutMs);
// Handles the calling thread's pending window messages once, without waiting.
void ProcessPendingMessages();

// ---------------------------------------------------------------------------------------------
// Pictures: drawing surfaces (a memory device context with a bitmap, or a window's device
// context). Every surface a call returns is given back through ReleaseSurface.

struct Surface;

enum class WindowContextKind {
    ClientWithOptions,  // the device-context-with-options service, client area
    WindowWithOptions,  // the same for the whole window
    Client,             // the plain client-area device context
    WholeWindow,        // the whole-window device context
};

// A memory surface compatible with the screen holding a w x h bitmap of the given depth.
Surface* CreateMemorySurface(int width, int height, int bitsPerPixel);
// Asks the window to render its complete picture (frame included) into the surface and flushes
// pending drawing. Callers serialise this step (see the capture lock).
bool RenderWindowInto(Surface* target, WindowHandle window);
// A new memory surface compatible with `source`, holding the area copied 1:1 from it.
Surface* CopySurfaceArea(Surface* source, Rect area);
// A device context of the window, or null.
Surface* WindowContext(WindowHandle window, WindowContextKind kind);
// Gives a surface back: a window context is released to its window, a memory surface is
// deleted with its bitmap. Null is ignored.
void ReleaseSurface(Surface* surface);

// The raw bits of the bitmap held by a memory surface, rows top-down, in the surface's depth.
struct BitmapBits {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
    int bytesPerRow = 0;
    std::vector<uint8_t> bytes;
};
// Fails for window contexts and surfaces holding no bitmap.
bool ReadSurfaceBits(Surface* surface, BitmapBits& out);

// Turns raw bits of depth 16 (5-6-5), 24 or 32 into a masked PixelImage; false for any other
// depth or for bits too short for the stated size.
bool ConvertBitmapBits(const BitmapBits& bits, PixelImage& out);

// ---------------------------------------------------------------------------------------------
// Text

struct FontSpec {
    std::string face;       // face name or font file path
    int height = -12;       // negative: character height in pixels
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    int characterExtra = 0; // extra pixels between characters
    int lineSpacing = 0;    // extra pixels between lines
};

// Draws the text red (0x0000FF as a colour reference, 0xF80000 once masked) on black, monochrome
// without smoothing, lines split at CR LF, into a new memory surface: two pixels of margin at the
// top left, the picture grown by characterExtra + 24 and lineSpacing + 12. Null when the font or
// the surface cannot be made.
Surface* DrawTextPicture(const FontSpec& font, const std::string& text);

// ---------------------------------------------------------------------------------------------
// Time and threads

struct LocalTime {
    int year = 0;
    int month = 0;   // 1..12
    int day = 0;     // 1..31
    int weekday = 0; // 0 = Sunday
    int hour = 0;
    int minute = 0;
    int second = 0;
};

LocalTime LocalNow();
int64_t MonotonicMs();
void SleepMs(int ms);

// A thread of the program. Threads are ended only cooperatively; Join waits for the end.
struct ThreadState;
class Thread {
public:
    Thread() = default;
    explicit Thread(std::shared_ptr<ThreadState> state) : state_(std::move(state)) {}
    bool joinable() const { return state_ != nullptr; }
    void Join();
    bool Finished() const;
    ThreadState* state() const { return state_.get(); }

private:
    std::shared_ptr<ThreadState> state_;
};

// A Thread that is not joinable when the system could not make the thread.
Thread StartThread(std::function<void()> body);
uint64_t CurrentThreadId();

// A manual-reset event. Threads that wait for one another wait on these (or Join), never on
// bare condition variables, so the simulated clock knows who is waiting.
struct EventState;
class Event {
public:
    Event();
    ~Event();
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    void Set();
    void Reset();
    bool IsSet() const;
    void Wait();
    // False when the time ran out before the event was set.
    bool WaitFor(int ms);

private:
    EventState* state_;
};

}  // namespace platform

// ---------------------------------------------------------------------------------------------
// Window control, input state and shell services: what window discovery, the geometry watch,
// background mode and posted input need beyond the window tree.

#include <array>

namespace platform {

// Gives the window this position and size (x and y relative to the parent's client area, screen
// coordinates for top-level windows). False when the window is gone.
bool MoveResizeWindow(WindowHandle window, int x, int y, int width, int height);
// The scale the window is drawn at, in dots per inch: 96 is 100%, 144 is 150%.
int WindowDpi(WindowHandle window);
// The scale the system's display setting gives (96 dpi is 100%), whatever the window.
int SystemDpi();
// How the program owning the window handles the display's scale. An unaware one is drawn at
// 96 dpi and its picture stretched by the system to the display's scale. Unknown where the system
// cannot tell for another program's window (before Windows 8.1).
enum class DpiAwareness { Unknown, Unaware, SystemAware, PerMonitor };
DpiAwareness WindowDpiAwareness(WindowHandle window);
// The top-level window just above this top-level window in the order windows cover each other
// (0: it is the top one).
WindowHandle WindowAbove(WindowHandle window);
bool ShowWindowShown(WindowHandle window, bool shown);
bool MinimiseWindow(WindowHandle window, bool minimised);
bool EnableWindowInput(WindowHandle window, bool enabled);
bool IsWindowEnabled(WindowHandle window);
// The owner of a top-level window (0: none). Owned windows keep above their owner and leave
// the task bar.
bool SetOwnerWindow(WindowHandle window, WindowHandle owner);
WindowHandle OwnerWindow(WindowHandle window);

// The tray icon of a window (one per window). Mouse events on it reach the window as message
// TrayIconMessage with lParam = the mouse message (TrayLeftUp, TrayRightUp, ...).
constexpr uint32_t TrayIconMessage = 0x8000 + 0x101;
constexpr intptr_t TrayLeftUp = 0x0202;
constexpr intptr_t TrayLeftDoubleClick = 0x0203;
constexpr intptr_t TrayRightUp = 0x0205;
constexpr intptr_t TrayContextMenu = 0x007B;
// iconFile: the bytes of an .ico file; empty gives the system's application icon.
bool ShowTrayIcon(WindowHandle window, const std::string& tip, const std::vector<uint8_t>& iconFile);
bool RemoveTrayIcon(WindowHandle window);

// The system-wide screensaver switch (it outlives the program).
bool SetScreensaverActive(bool active);
bool ScreensaverActive();

// A system-wide hot key delivered to the window as message HotKeyMessage with wParam = id.
constexpr uint32_t HotKeyMessage = 0x0312;
bool RegisterHotKey(WindowHandle window, int id, uint32_t modifiers, uint32_t virtualKey);
bool UnregisterHotKey(WindowHandle window, int id);

// The thread that owns the window (0 when gone), and joining the input state of two threads so
// that the keyboard state set by one is what the other's window sees.
uint64_t WindowThreadId(WindowHandle window);
bool JoinThreadInput(uint64_t thread, uint64_t withThread, bool join);
// The calling thread's 256-entry keyboard state (entry = virtual-key code, 0x80 = down).
using KeyboardState = std::array<uint8_t, 256>;
bool SetThreadKeyboardState(const KeyboardState& state);
// The scan code the keyboard layout gives a virtual-key code; 0 when none.
uint32_t ScanCodeOfVirtualKey(uint32_t virtualKey);

// The real mouse pointer, in screen coordinates.
bool CursorScreenPosition(Point& out);
bool SetCursorScreenPosition(Point at);

bool SetClipboardText(const std::string& text);
std::string ClipboardText();

// Lets other threads run for a moment (the caller's priority dropped to idle meanwhile).
void YieldToOtherThreads();
// Sleeps on a thread that owns windows: the thread's messages are handled meanwhile, so its
// windows stay responsive.
void SleepHandlingMessages(int ms);

// ---------------------------------------------------------------------------------------------
// Files

// Writes the bytes to the file (UTF-8 path), replacing it; false when it cannot be written.
bool WriteFileBytes(const std::string& path, std::span<const uint8_t> bytes);
// The user's temporary folder (UTF-8), without a trailing separator.
std::string TempFolder();
// Reads the whole file (UTF-8 path); false when it cannot be opened or read.
bool ReadFileBytes(const std::string& path, std::vector<uint8_t>& out);
// False when the file was not there or could not be removed. (<windows.h> defines DeleteFile as a
// macro: Win32 sources that call this one #undef it after including <windows.h>.)
bool DeleteFile(const std::string& path);
// True for an existing regular file (not a folder).
bool FileExists(const std::string& path);
// Makes the folder and any missing folders above it; true when it exists afterwards.
bool CreateFolder(const std::string& path);
// The regular files directly inside the folder (names without the folder), in no given order;
// empty when the folder is not there.
struct FolderFile {
    std::string name;
    int64_t size = 0;
};
std::vector<FolderFile> FilesInFolder(const std::string& folder);

// ---------------------------------------------------------------------------------------------
// Picture files, through the system's own image library (libpng on Linux, WIC on Windows).

// A compressed PNG of the picture, 8 bits per channel, RGB. False for an empty picture or when
// the encoder fails.
bool EncodePng(const PixelImage& picture, std::vector<uint8_t>& png);
// The pixels of a PNG as 0x00RRGGBB (not masked), transparency dropped. False for bytes that are
// not a PNG the decoder reads, or a picture larger than MaxPngSide pixels a side.
constexpr int32_t MaxPngSide = 16384;
bool DecodePng(std::span<const uint8_t> png, PixelImage& picture);
// EncodePng written to the file; false when either fails.
bool WritePngFile(const std::string& path, const PixelImage& picture);

}  // namespace platform

// ---------------------------------------------------------------------------------------------
// Text encoding: GBK (code page 936) is used only where a stored format says so (the question
// bank); everything else is UTF-8.

#include <string_view>

namespace platform {

// Both give an empty text when the input is not valid in its encoding (or has no equivalent).
std::string GbkToUtf8(std::string_view gbk);
std::string Utf8ToGbk(std::string_view utf8);

}  // namespace platform

// ---------------------------------------------------------------------------------------------
// Dialogs, shell and system services of the control window and the run controller. On the
// simulated desktop these are recorded (and message boxes answered from a queue a test fills)
// instead of done.

namespace platform {

// Button sets of a message box, and the results it gives (the number of the pressed button).
enum class MessageButtons { Ok = 0, OkCancel = 1, YesNo = 4 };
constexpr int MessageResultOk = 1;
constexpr int MessageResultCancel = 2;
constexpr int MessageResultYes = 6;
constexpr int MessageResultNo = 7;
constexpr int MessageResultTimedOut = 32000;

// A modal message box; timeoutMs <= 0 waits for ever. Returns the pressed button's result.
int ShowMessageBox(WindowHandle owner, const std::string& text, const std::string& caption,
                   MessageButtons buttons, int timeoutMs);

// The system fonts folder's files whose names match the pattern ("msyh*.ttf", * and ? wild),
// as full paths.
std::vector<std::string> FontFilesMatching(const std::string& pattern);
// Deletes the file at the next system restart (an immediate removal is tried first).
bool ScheduleDeletionAtRestart(const std::string& path);
// Restarts the system at once, forced, after taking the shutdown privilege.
bool RestartSystemForced();
// The end of an unattended day: the system put to sleep (suspended, not hibernated), or shut down
// and powered off (programs that hang are ended); both take the shutdown privilege first.
bool SleepSystem();
bool ShutDownSystem();

// Folders of the settings and log files (UTF-8, no trailing separator), and joining a name to one.
std::string ProgramFolder();
std::string UserAppDataFolder();
std::string PathInFolder(const std::string& folder, const std::string& name);
// Appends to the file, creating it; false when it cannot be written.
bool AppendFileBytes(const std::string& path, std::span<const uint8_t> bytes);
// Size in bytes; -1 when the file is not there.
int64_t FileSize(const std::string& path);
// Renames the file, replacing `to` when it exists.
bool MoveFileReplacing(const std::string& from, const std::string& to);

// A text value under HKEY_CURRENT_USER; empty when it is missing.
std::string ReadUserRegistryText(const std::string& key, const std::string& value);
// The program's command-line arguments, without the program's own name.
std::vector<std::string> ProgramArguments();
// Opens the file through the shell with the parameters (shown normally); false on failure.
bool ShellOpen(WindowHandle owner, const std::string& file, const std::string& parameters);

}  // namespace platform

// ---------------------------------------------------------------------------------------------
// Start-up services: starting programs, the system's version, one HTTP GET, bringing a window up
// maximised and ending the program. The simulated desktop records launches and program ends,
// answers the version a test sets, and makes real HTTP requests (tests serve them on loopback).

namespace platform {

// Starts the program (UTF-8 path) with the parameters; with `wait`, returns only after it has
// exited. False when it cannot be started (no such file, not a program).
bool StartProcess(const std::string& file, const std::string& parameters, bool wait);

// The system's version number, e.g. {5, 1} for XP, {6, 0} for Vista, {10, 0} for Windows 10.
struct OsVersionNumber {
    int major = 0;
    int minor = 0;
};
OsVersionNumber OsVersion();

// Shows the window maximised (restoring it when minimised). False when the window is gone.
bool ShowWindowMaximised(WindowHandle window);

// One GET of an http or https address into memory. True only when the server answered 200 with
// a body of at most maxBytes bytes; a larger answer is cut off and fails. Bounded by time-outs.
bool HttpGet(const std::string& address, size_t maxBytes, std::vector<uint8_t>& body);

// Ends the program at once: every window closes and the process ends. On the simulated desktop
// the end is recorded and the call returns, so callers return straight after it.
void EndProgram();

}  // namespace platform

// ---------------------------------------------------------------------------------------------
// Claims between running copies of the program: a named claim is held by one process at a time
// and ends with that process, however it ends (a killed copy frees what it held). On Windows a
// named kernel object; on the simulated desktop a record owned by a simulated process.

namespace platform {

// True when this process holds the claim afterwards (also when it held it already); false when
// another running process holds it or the claim cannot be made.
bool TakeClaim(const std::string& name);
// Gives up a claim this process holds; nothing happens for one it does not hold.
void ReleaseClaim(const std::string& name);

}  // namespace platform
