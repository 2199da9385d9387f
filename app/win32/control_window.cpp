#include "app/win32/control_window.h"

#include <commctrl.h>

#include <atomic>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "app/core/control_panel.h"
#include "app/core/control_table.h"
#include "app/core/log_file.h"
#include "app/core/startup.h"  // BackgroundHotKeyId: F10, registered at the window's creation
#include "engine/activity_log.h"
#include "gamewindow/background.h"
#include "gamewindow/geometry_watch.h"
#include "gamewindow/window_globals.h"
#include "run/controls.h"

namespace {

constexpr wchar_t WindowClassName[] = L"QuilletControlWindow";
constexpr UINT SyncControlsMessage = WM_APP + 1;  // the controls' states changed
constexpr UINT LogChangedMessage = WM_APP + 2;    // lines for the list box are queued
constexpr int FirstControlId = 1000;
constexpr UINT_PTR GeometryTimerId = 1;  // "时钟_界面相关"
constexpr int GeometryTimerMs = 500;

std::wstring Widen(const std::string& text) {
    if (text.empty()) return std::wstring();
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0);
    std::wstring wide(size_t(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), wide.data(), length);
    return wide;
}

std::string Narrow(const std::wstring& text) {
    if (text.empty()) return std::string();
    const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
    std::string narrow(size_t(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), narrow.data(), length, nullptr, nullptr);
    return narrow;
}

std::wstring WindowText(HWND window) {
    std::wstring text(size_t(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(size_t(GetWindowTextW(window, text.data(), int(text.size()))));
    return text;
}

struct BuiltControl {
    const ControlSpec* entry;
    HWND window;
    // What was last shown from the states: other code (background mode, docking) may change a
    // control directly, and only a change of the state itself is shown over that.
    std::string shownText;
    bool shownEnabled = true;
    bool shownVisible = true;
};

struct WindowState {
    HWND window = nullptr;
    HWND tabs = nullptr;
    HFONT font = nullptr;
    int dpi = 96;
    int shownTab = 0;
    std::vector<BuiltControl> controls;  // index + FirstControlId = control id
    bool applyingStates = false;         // edits made from the states are not the player's
    std::atomic<bool> syncPosted{false};
    std::mutex logLock;
    std::deque<std::pair<LogChange, std::string>> logQueue;
};

WindowState& Window() {
    static auto* window = new WindowState;
    return *window;
}

int Scale(int value) { return MulDiv(value, Window().dpi, 96); }

int WindowDpi(HWND window) {
    using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
    auto getDpi = reinterpret_cast<GetDpiForWindowFunction>(
        reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
    if (getDpi && window) return int(getDpi(window));
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : 96;
}

// The client rectangle of a control: tab pages sit in the tab control's display area.
RECT ControlRect(const ControlSpec& entry) {
    int x = entry.place.x;
    int y = entry.place.y;
    if (entry.tab >= 0) {
        RECT page = {0, 0, Scale(TabControlPlace.w), Scale(TabControlPlace.h)};
        TabCtrl_AdjustRect(Window().tabs, FALSE, &page);
        return {Scale(TabControlPlace.x) + page.left + Scale(x), Scale(TabControlPlace.y) + page.top + Scale(y),
                Scale(TabControlPlace.x) + page.left + Scale(x + entry.place.w),
                Scale(TabControlPlace.y) + page.top + Scale(y + entry.place.h)};
    }
    return {Scale(x), Scale(y), Scale(x + entry.place.w), Scale(y + entry.place.h)};
}

struct WindowKind {
    const wchar_t* className;
    DWORD style;
};

WindowKind KindOf(ControlKind kind) {
    switch (kind) {
        case ControlKind::CheckBox: return {L"BUTTON", BS_CHECKBOX | WS_TABSTOP};
        case ControlKind::RadioButton: return {L"BUTTON", BS_RADIOBUTTON | WS_TABSTOP};
        case ControlKind::EditBox: return {L"EDIT", WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP};
        case ControlKind::Button: return {L"BUTTON", BS_PUSHBUTTON | WS_TABSTOP};
        case ControlKind::GroupBox: return {L"BUTTON", BS_GROUPBOX};
        case ControlKind::ComboBox: return {L"COMBOBOX", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP};
        case ControlKind::ListBox: return {L"LISTBOX", WS_BORDER | WS_VSCROLL | LBS_NOINTEGRALHEIGHT | LBS_NOTIFY};
        case ControlKind::WebView: return {L"BUTTON", BS_PUSHBUTTON | BS_LEFT | WS_TABSTOP};  // the address, opened on click
        case ControlKind::TabControl: return {WC_TABCONTROLW, WS_CLIPSIBLINGS | WS_TABSTOP};
        default: return {L"STATIC", SS_LEFT};
    }
}

// A control is shown when it is meant to be visible and lies on no tab or on the current one.
bool ShouldShow(const BuiltControl& c, int tab) {
    return (c.entry->tab < 0 || c.entry->tab == tab) && ControlStateOf(c.entry->name).visible;
}

void ShowTabPage(int tab) {
    WindowState& w = Window();
    w.shownTab = tab;
    for (BuiltControl& c : w.controls) {
        if (c.window == w.tabs) continue;
        c.shownVisible = ShouldShow(c, tab);
        ShowWindow(c.window, c.shownVisible ? SW_SHOW : SW_HIDE);
    }
}

// Makes every window control show its state.
void ApplyStates() {
    WindowState& w = Window();
    w.syncPosted = false;
    w.applyingStates = true;
    for (BuiltControl& c : w.controls) {
        const ControlState state = ControlStateOf(c.entry->name);
        if (state.kind == ControlKind::TabControl) {
            if (TabCtrl_GetCurSel(c.window) != state.selection) {
                TabCtrl_SetCurSel(c.window, state.selection);
                ShowTabPage(state.selection);
            }
            continue;
        }
        if (state.kind == ControlKind::ListBox) continue;  // fed by the activity log
        if (state.kind == ControlKind::CheckBox || state.kind == ControlKind::RadioButton)
            SendMessageW(c.window, BM_SETCHECK, state.ticked ? BST_CHECKED : BST_UNCHECKED, 0);
        if (const bool show = ShouldShow(c, w.shownTab); show != c.shownVisible) {
            ShowWindow(c.window, show ? SW_SHOW : SW_HIDE);
            c.shownVisible = show;
        }
        if (c.shownEnabled != state.enabled) EnableWindow(c.window, state.enabled);
        c.shownEnabled = state.enabled;
        if (state.kind != ControlKind::ComboBox && c.shownText != state.text) SetWindowTextW(c.window, Widen(state.text).c_str());
        c.shownText = state.text;
    }
    w.applyingStates = false;
}

void ApplyLogChanges() {
    WindowState& w = Window();
    std::deque<std::pair<LogChange, std::string>> changes;
    {
        std::lock_guard<std::mutex> hold(w.logLock);
        changes.swap(w.logQueue);
    }
    HWND list = nullptr;
    for (const BuiltControl& c : w.controls)
        if (c.entry->kind == ControlKind::ListBox) list = c.window;
    if (!list) return;
    for (const auto& [change, line] : changes) {
        if (change == LogChange::Cleared) SendMessageW(list, LB_RESETCONTENT, 0, 0);
        else SendMessageW(list, LB_ADDSTRING, 0, LPARAM(Widen(line).c_str()));
    }
    // Selecting far past the end lands on the last line and scrolls it into view.
    const LRESULT count = SendMessageW(list, LB_GETCOUNT, 0, 0);
    if (count > 0) SendMessageW(list, LB_SETCURSEL, WPARAM(count - 1), 0);
}

void CreateControls(HWND window) {
    WindowState& w = Window();
    HINSTANCE instance = HINSTANCE(GetWindowLongPtrW(window, GWLP_HINSTANCE));
    const ControlSpec* tabSpec = FindControlSpec(TabControlName);
    w.tabs = CreateWindowExW(0, WC_TABCONTROLW, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_TABSTOP,
                             Scale(TabControlPlace.x), Scale(TabControlPlace.y), Scale(TabControlPlace.w),
                             Scale(TabControlPlace.h), window, HMENU(INT_PTR(FirstControlId - 1)), instance, nullptr);
    SendMessageW(w.tabs, WM_SETFONT, WPARAM(w.font), TRUE);
    for (size_t i = 0; i < TabCaptions.size(); ++i) {
        std::wstring caption = Widen(TabCaptions[i]);
        TCITEMW item = {};
        item.mask = TCIF_TEXT;
        item.pszText = caption.data();
        SendMessageW(w.tabs, TCM_INSERTITEMW, i, LPARAM(&item));
    }
    w.controls.clear();
    for (const ControlSpec& entry : ControlTable()) {
        if (&entry == tabSpec) {
            w.controls.push_back({&entry, w.tabs, "", true});
            continue;
        }
        if (entry.kind == ControlKind::Timer) continue;
        const WindowKind kind = KindOf(entry.kind);
        const RECT r = ControlRect(entry);
        const int id = FirstControlId + int(w.controls.size());
        HWND control = CreateWindowExW(entry.kind == ControlKind::EditBox ? WS_EX_CLIENTEDGE : 0, kind.className,
                                       Widen(entry.caption).c_str(), WS_CHILD | kind.style, r.left, r.top,
                                       r.right - r.left, r.bottom - r.top, window, HMENU(INT_PTR(id)), instance, nullptr);
        SendMessageW(control, WM_SETFONT, WPARAM(w.font), TRUE);
        w.controls.push_back({&entry, control, entry.caption, true});
    }
    for (const BuiltControl& c : w.controls) {
        const std::string name = c.entry->name;
        if (name == "按钮_后台") ::按钮_后台.store(platform::WindowHandle(c.window));
        if (name == "选择框_靠边") ::选择框_靠边.store(platform::WindowHandle(c.window));
    }
    ::高级选项架1.store(platform::WindowHandle(w.tabs));
    // The tab control lies under its pages' controls.
    SetWindowPos(w.tabs, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    ShowTabPage(0);
}

void LayOut() {
    WindowState& w = Window();
    MoveWindow(w.tabs, Scale(TabControlPlace.x), Scale(TabControlPlace.y), Scale(TabControlPlace.w),
               Scale(TabControlPlace.h), TRUE);
    for (const BuiltControl& c : w.controls) {
        if (c.window == w.tabs) continue;
        const RECT r = ControlRect(*c.entry);
        MoveWindow(c.window, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
    }
}

HFONT MakeFont(int dpi) {
    NONCLIENTMETRICSW metrics = {};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    LOGFONTW font = metrics.lfMessageFont;
    // The players' systems are Chinese: the classic 12-pixel SimSun of their other programs.
    lstrcpynW(font.lfFaceName, L"宋体", LF_FACESIZE);
    font.lfHeight = -MulDiv(12, dpi, 96);
    return CreateFontIndirectW(&font);
}

void OnCommand(WPARAM wParam) {
    WindowState& w = Window();
    const int index = int(LOWORD(wParam)) - FirstControlId;
    if (index < 0 || size_t(index) >= w.controls.size() || w.applyingStates) return;
    const BuiltControl& c = w.controls[size_t(index)];
    const WORD code = HIWORD(wParam);
    if (c.entry->kind == ControlKind::EditBox) {
        if (code == EN_CHANGE) EditControlText(c.entry->name, Narrow(WindowText(c.window)));
        return;
    }
    if (code == BN_CLICKED) ClickControl(c.entry->name);
    ApplyStates();
}

LRESULT CALLBACK ControlWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    WindowState& w = Window();
    switch (message) {
        case WM_CREATE:
            w.window = window;
            w.dpi = WindowDpi(window);
            w.font = MakeFont(w.dpi);
            CreateControls(window);
            ApplyStates();
            SetTimer(window, GeometryTimerId, GeometryTimerMs, nullptr);
            // F10 is registered by the start-up's control-window creation steps.
            return 0;
        case WM_COMMAND:
            OnCommand(wParam);
            return 0;
        case WM_ERASEBKGND: {
            RECT client;
            GetClientRect(window, &client);
            FillRect(HDC(wParam), &client, GetSysColorBrush(COLOR_BTNFACE));
            return 1;
        }
        case WM_NOTIFY: {
            const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
            if (header->hwndFrom == w.tabs && header->code == TCN_SELCHANGE) {
                const int tab = TabCtrl_GetCurSel(w.tabs);
                SetControlSelection(TabControlName, tab);
                ShowTabPage(tab);
            }
            return 0;
        }
        case WM_TIMER:
            if (wParam == GeometryTimerId) GeometryWatchTick();
            return 0;
        case platform::HotKeyMessage:
            if (wParam == BackgroundHotKeyId) ToggleBackground();
            return 0;
        case platform::TrayIconMessage:
            OnTrayIconEvent(lParam);
            return 0;
        case SyncControlsMessage:
            ApplyStates();
            return 0;
        case LogChangedMessage:
            ApplyLogChanges();
            return 0;
        case 0x02E0: {  // WM_DPICHANGED: the window moved to a display of another scale
            w.dpi = HIWORD(wParam);
            HFONT old = w.font;
            w.font = MakeFont(w.dpi);
            for (const BuiltControl& c : w.controls) SendMessageW(c.window, WM_SETFONT, WPARAM(w.font), TRUE);
            if (old) DeleteObject(old);
            const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
            SetWindowPos(window, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                         suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
            LayOut();
            return 0;
        }
        case WM_CLOSE:
            ControlWindowCloseRequest();
            DestroyWindow(window);
            return 0;
        case WM_DESTROY:
            KillTimer(window, GeometryTimerId);
            platform::UnregisterHotKey(platform::WindowHandle(window), BackgroundHotKeyId);
            SetControlListener(nullptr);
            SetActivityLogListener(nullptr);
            w.window = nullptr;
            ::ControlWindow.store(0);
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}

}  // namespace

HWND CreateControlWindow(HINSTANCE instance, int x, int y) {
    INITCOMMONCONTROLSEX classes = {sizeof classes, ICC_TAB_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&classes);
    CreateControlPanel();

    WNDCLASSEXW windowClass = {};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = ControlWindowProcedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // the arrow
    windowClass.hbrBackground = HBRUSH(COLOR_BTNFACE + 1);
    windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
    windowClass.lpszClassName = WindowClassName;
    RegisterClassExW(&windowClass);

    const int dpi = WindowDpi(nullptr);
    HWND window = CreateWindowExW(0, WindowClassName, Widen(ControlWindowTitle).c_str(),
                                  WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN, x, y,
                                  MulDiv(ControlWindowWidth, dpi, 96), MulDiv(ControlWindowHeight, dpi, 96), nullptr,
                                  nullptr, instance, nullptr);
    if (!window) return nullptr;
    ::ControlWindow.store(platform::WindowHandle(window));

    // State changes may come from any thread: they are posted, and the window catches up.
    SetControlListener([window](const std::string&, ControlChange) {
        if (!Window().syncPosted.exchange(true)) PostMessageW(window, SyncControlsMessage, 0, 0);
    });
    ConnectActivityLog([window](LogChange change, const std::string& line) {
        {
            std::lock_guard<std::mutex> hold(Window().logLock);
            Window().logQueue.emplace_back(change, line);
        }
        PostMessageW(window, LogChangedMessage, 0, 0);
    });
    ShowWindow(window, SW_SHOW);
    UpdateWindow(window);
    return window;
}

void ShowControlTab(HWND window, int tab) {
    SetControlSelection(TabControlName, tab);
    SendMessageW(window, SyncControlsMessage, 0, 0);
}
