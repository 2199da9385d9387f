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
#include "app/core/day_end.h"
#include "app/core/log_file.h"
#include "app/core/schedule.h"
#include "app/core/startup.h"  // BackgroundHotKeyId: F10, registered at the window's creation
#include "app/win32/countdown_window.h"
#include "app/win32/support_view.h"
#include "engine/activity_log.h"
#include "engine/run_control.h"
#include "gamewindow/background.h"
#include "gamewindow/geometry_watch.h"
#include "gamewindow/window_globals.h"
#include "platform/win32/utf16.h"
#include "run/controls.h"

namespace {

constexpr wchar_t WindowClassName[] = L"QuilletControlWindow";
constexpr UINT SyncControlsMessage = WM_APP + 1;  // the controls' states changed
constexpr UINT LogChangedMessage = WM_APP + 2;    // lines for the list box are queued
constexpr int FirstControlId = 1000;
constexpr UINT_PTR GeometryTimerId = 1;  // "时钟_界面相关"
constexpr int GeometryTimerMs = 500;
constexpr UINT_PTR ScheduleTimerId = 2;  // the daily start times and a start waiting for the game
constexpr wchar_t PreviousProcedureProperty[] = L"QuilletPreviousProcedure";

using platform::win32::Narrow;
using platform::win32::Widen;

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
    // While a button's routine, the hot key or the tray icon is being handled (their waits handle
    // messages), a close request waits for it to unwind: closing then happens on the way out.
    int busy = 0;
    bool closePending = false;
    std::atomic<bool> syncPosted{false};
    std::mutex logLock;
    std::deque<std::pair<LogChange, std::string>> logQueue;
};

WindowState& Window() {
    static auto* window = new WindowState;
    return *window;
}

int Scale(int value) { return MulDiv(value, Window().dpi, 96); }

int WindowDpi(HWND window) { return platform::WindowDpi(platform::WindowHandle(window)); }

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

// A text the program set (a restored setting, a caption): an edit box keeps its caret and
// selection where they were, as the player left them.
void ShowText(const BuiltControl& c, const std::string& text) {
    if (c.entry->kind != ControlKind::EditBox) {
        SetWindowTextW(c.window, Widen(text).c_str());
        return;
    }
    DWORD start = 0, end = 0;
    SendMessageW(c.window, EM_GETSEL, WPARAM(&start), LPARAM(&end));
    SetWindowTextW(c.window, Widen(text).c_str());
    SendMessageW(c.window, EM_SETSEL, start, end);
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
        // The combo box holds no text of its own, and the support view shows its page.
        if (state.kind != ControlKind::ComboBox && state.kind != ControlKind::WebView && c.shownText != state.text)
            ShowText(c, state.text);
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

// Group boxes and the caption-less label of the daily-activities tab lie behind other controls and
// paint nothing inside themselves: they fill their background, so that no part of a page is left
// unpainted (the tab control and the window paint around their siblings, not under them).
bool LiesBehindOthers(const ControlSpec& entry) {
    return entry.kind == ControlKind::GroupBox || (entry.kind == ControlKind::Label && *entry.caption == '\0');
}

LRESULT CALLBACK BackgroundFillingProcedure(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
    const auto previous = reinterpret_cast<WNDPROC>(GetPropW(control, PreviousProcedureProperty));
    if (message == WM_ERASEBKGND) {
        RECT client;
        GetClientRect(control, &client);
        FillRect(HDC(wParam), &client, GetSysColorBrush(COLOR_BTNFACE));
        return 1;
    }
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(control, GWLP_WNDPROC, LONG_PTR(previous));
        RemovePropW(control, PreviousProcedureProperty);
    }
    return previous ? CallWindowProcW(previous, control, message, wParam, lParam)
                    : DefWindowProcW(control, message, wParam, lParam);
}

// The tab control's pane is the pages' background: themed, it is drawn in the window colour, which
// would show the controls' dialog-coloured backgrounds as grey boxes on white. It is given the
// dialog background after the tab control has drawn its tabs and frame.
LRESULT CALLBACK TabPaneProcedure(HWND tabs, UINT message, WPARAM wParam, LPARAM lParam) {
    const auto previous = reinterpret_cast<WNDPROC>(GetPropW(tabs, PreviousProcedureProperty));
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(tabs, GWLP_WNDPROC, LONG_PTR(previous));
        RemovePropW(tabs, PreviousProcedureProperty);
    }
    const LRESULT result = previous ? CallWindowProcW(previous, tabs, message, wParam, lParam)
                                    : DefWindowProcW(tabs, message, wParam, lParam);
    if (message == WM_PAINT || message == WM_PRINTCLIENT) {
        RECT pane;
        GetClientRect(tabs, &pane);
        TabCtrl_AdjustRect(tabs, FALSE, &pane);
        // The tab control clips its siblings, so the pages' controls above it are left alone.
        HDC dc = message == WM_PRINTCLIENT ? HDC(wParam) : GetDC(tabs);
        FillRect(dc, &pane, GetSysColorBrush(COLOR_BTNFACE));
        if (message == WM_PAINT) ReleaseDC(tabs, dc);
    }
    return result;
}

void Subclass(HWND control, WNDPROC procedure) {
    SetPropW(control, PreviousProcedureProperty, reinterpret_cast<HANDLE>(GetWindowLongPtrW(control, GWLP_WNDPROC)));
    SetWindowLongPtrW(control, GWLP_WNDPROC, LONG_PTR(procedure));
}

void CreateControls(HWND window) {
    WindowState& w = Window();
    HINSTANCE instance = HINSTANCE(GetWindowLongPtrW(window, GWLP_HINSTANCE));
    const ControlSpec* tabSpec = FindControlSpec(TabControlName);
    w.tabs = CreateWindowExW(0, WC_TABCONTROLW, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_TABSTOP,
                             Scale(TabControlPlace.x), Scale(TabControlPlace.y), Scale(TabControlPlace.w),
                             Scale(TabControlPlace.h), window, HMENU(INT_PTR(FirstControlId - 1)), instance, nullptr);
    SendMessageW(w.tabs, WM_SETFONT, WPARAM(w.font), TRUE);
    Subclass(w.tabs, TabPaneProcedure);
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
        const RECT r = ControlRect(entry);
        const int id = FirstControlId + int(w.controls.size());
        HWND control = nullptr;
        if (entry.kind == ControlKind::WebView) {
            control = CreateSupportView(window, id, r, ControlText(entry.name));
        } else {
            const WindowKind kind = KindOf(entry.kind);
            control = CreateWindowExW(entry.kind == ControlKind::EditBox ? WS_EX_CLIENTEDGE : 0, kind.className,
                                      Widen(entry.caption).c_str(), WS_CHILD | WS_CLIPSIBLINGS | kind.style, r.left,
                                      r.top, r.right - r.left, r.bottom - r.top, window, HMENU(INT_PTR(id)), instance,
                                      nullptr);
            if (LiesBehindOthers(entry)) Subclass(control, BackgroundFillingProcedure);
        }
        SendMessageW(control, WM_SETFONT, WPARAM(w.font), TRUE);
        w.controls.push_back({&entry, control, entry.caption, true});
    }
    for (const BuiltControl& c : w.controls) {
        const std::string name = c.entry->name;
        if (name == "按钮_后台") ::按钮_后台.store(platform::WindowHandle(c.window));
        if (name == "选择框_靠边") ::选择框_靠边.store(platform::WindowHandle(c.window));
    }
    ::高级选项架1.store(platform::WindowHandle(w.tabs));
    // Under the pages' controls lie the group boxes (an outer one below the one inside it), and
    // under everything the tab control.
    for (auto c = w.controls.rbegin(); c != w.controls.rend(); ++c)
        if (c->window != w.tabs && LiesBehindOthers(*c->entry))
            SetWindowPos(c->window, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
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

// Held while the window handles something that may wait with the window's messages handled (a
// button's routine, the background toggle): a close request meanwhile is carried out on the way
// out, once that has unwound.
struct Busy {
    Busy() { Window().busy += 1; }
    ~Busy() {
        WindowState& w = Window();
        if (--w.busy == 0 && w.closePending && w.window) {
            w.closePending = false;
            PostMessageW(w.window, WM_CLOSE, 0, 0);
        }
    }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;
};

void OnCommand(WPARAM wParam) {
    WindowState& w = Window();
    const int index = int(LOWORD(wParam)) - FirstControlId;
    if (index < 0 || size_t(index) >= w.controls.size() || w.applyingStates) return;
    BuiltControl& c = w.controls[size_t(index)];
    const WORD code = HIWORD(wParam);
    if (c.entry->kind == ControlKind::EditBox) {
        if (code != EN_CHANGE) return;
        // The player's typing is in the control already: noted as shown, it is never written back
        // (a text set puts the caret at the start, so "123" came out "321").
        c.shownText = Narrow(WindowText(c.window));
        EditControlText(c.entry->name, c.shownText);
        return;
    }
    if (code == BN_CLICKED) {  // also a click on the support view's link text
        Busy busy;
        ClickControl(c.entry->name);
    }
    if (w.window) ApplyStates();
}

void ScaleMinimumSize(MINMAXINFO* info) {
    // The docked strip is smaller than the system's smallest window with a caption.
    info->ptMinTrackSize.x = Scale(DockedLayout.windowWidth);
    info->ptMinTrackSize.y = Scale(DockedLayout.windowHeight);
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
            SetTimer(window, ScheduleTimerId, ScheduleTickMs, nullptr);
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
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN:
            // Texts, boxes and buttons show the dialog background behind them, themed or not.
            SetBkColor(HDC(wParam), GetSysColor(COLOR_BTNFACE));
            return LRESULT(GetSysColorBrush(COLOR_BTNFACE));
        case WM_GETMINMAXINFO:
            ScaleMinimumSize(reinterpret_cast<MINMAXINFO*>(lParam));
            return 0;
        case WM_NOTIFY: {
            const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
            if (header->hwndFrom == w.tabs && header->code == TCN_SELCHANGE) {
                const int tab = TabCtrl_GetCurSel(w.tabs);
                SetControlSelection(TabControlName, tab);
                ShowTabPage(tab);
            }
            if (IsSupportLinkText(header->hwndFrom) && (header->code == NM_CLICK || header->code == NM_RETURN))
                OnCommand(MAKEWPARAM(UINT(header->idFrom), BN_CLICKED));
            return 0;
        }
        case WM_TIMER:
            if (wParam == GeometryTimerId) GeometryWatchTick();
            if (wParam == ScheduleTimerId) ScheduleTick();
            return 0;
        case platform::HotKeyMessage:
            if (wParam == BackgroundHotKeyId) {
                Busy busy;
                ToggleBackground();
            }
            return 0;
        case platform::TrayIconMessage: {
            Busy busy;
            OnTrayIconEvent(lParam);
            return 0;
        }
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
            if (IsTicked("选择框_靠边")) 选择框_靠边_Click(true);  // the docked strip at the new scale
            return 0;
        }
        case WM_CLOSE:
            // Closing always ends the program, the run stopped first. Inside a routine that waits
            // with the messages handled (the one-click fill, the background toggle), the stop
            // unwinds it and the close follows on the way out.
            if (w.busy > 0) {
                StopEveryRunThread(0);
                w.closePending = true;
                return 0;
            }
            {
                // The close waits for the workers with the messages handled (a worker may be
                // setting the title): a second close request meanwhile comes after this one.
                Busy closing;
                ControlWindowCloseRequest();
            }
            DestroyWindow(window);
            return 0;
        case WM_DESTROY:
            KillTimer(window, GeometryTimerId);
            KillTimer(window, ScheduleTimerId);
            DestroySupportView();
            platform::UnregisterHotKey(platform::WindowHandle(window), BackgroundHotKeyId);
            SetControlListener(nullptr);
            SetCountdownDisplay(nullptr);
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
    INITCOMMONCONTROLSEX classes = {sizeof classes, ICC_TAB_CLASSES | ICC_STANDARD_CLASSES | ICC_LINK_CLASS};
    InitCommonControlsEx(&classes);
    CreateControlPanel();

    WNDCLASSEXW windowClass = {};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = ControlWindowProcedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // the arrow
    windowClass.hbrBackground = HBRUSH(COLOR_BTNFACE + 1);
    // The program's icon, in the sizes of the caption and the taskbar.
    windowClass.hIcon = HICON(LoadImageW(instance, MAKEINTRESOURCEW(1), IMAGE_ICON, GetSystemMetrics(SM_CXICON),
                                         GetSystemMetrics(SM_CYICON), LR_DEFAULTCOLOR));
    windowClass.hIconSm = HICON(LoadImageW(instance, MAKEINTRESOURCEW(1), IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                           GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR));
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
    // The end-of-day countdown is shown from the window's own timer, on this thread.
    SetCountdownDisplay([instance](bool shown) { ShowCountdownWindow(instance, shown); });
    ShowWindow(window, SW_SHOW);
    UpdateWindow(window);
    return window;
}

void ShowControlTab(HWND window, int tab) {
    SetControlSelection(TabControlName, tab);
    SendMessageW(window, SyncControlsMessage, 0, 0);
}
