/*
 * Drives the real program's control window with mouse clicks and key presses, then checks what the
 * window shows, logs and saves. Each public scenario opens a Session with Begin, which installs
 * it, clears the settings, log and update files from the scratch folder, and starts the browser
 * and then the program. Each scenario closes with End, which reports failure, ends the session and
 * clears those files again. The helpers find controls by class, caption or button style, type and
 * click like a player, picture the window to look for unpainted squares, and compare control
 * places with the layout table scaled to a DPI by MulDiv. The scenarios share s.control and
 * s.folder, and CloseByItsButton sets s.control to null once the program has exited.
 */
#include "control_window/player_checks.h"

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "app/core/control_table.h"
#include "support/x_input.h"
#include "e2e/session.h"
#include "gamewindow/background.h"
#include "platform/platform.h"
#include "support/pictures.h"

namespace playerchecks {

// Used both as the text TypeInto types into the shout box and as the value expected after
// 编辑框_喊话内容1= in the saved settings file.
const char* const ShoutText = "来人组队打怪,速度!";

namespace {

using namespace e2e;

// Files the program writes in the session folder; ForgetEarlierRuns deletes them, and the
// scenarios read them back after a close.
constexpr wchar_t SettingsFileName[] = L"Tarnu_kqpdn.ini";
constexpr wchar_t LogFileName[] = L"quillet_log.txt";
// Registry key under HKEY_CURRENT_USER whose LogPixels value SetDisplayScale writes or deletes.
constexpr wchar_t DesktopKey[] = L"Control Panel\\Desktop";

// Converts a size given at 96 DPI to dpi, and MulDiv rounds the result; for example 555 at 144
// gives 832.5, rounded to 833, and 20 at 144 gives 30.
int Scaled(int value, int dpi) { return MulDiv(value, dpi, 96); }

// Colour depth suffix such as "32bpp" appended to saved picture names, so pictures taken at
// different depths get different file names.
std::string Depth() { return std::to_string(DisplayDepth()) + "bpp"; }

RECT WindowRectOf(HWND window) {
    // Zeroed first, so a failed GetWindowRect yields an empty rectangle at 0,0 rather than
    // undefined values.
    RECT r = {};
    GetWindowRect(window, &r);
    return r;
}

// The client area in screen coordinates.
RECT ClientOnScreen(HWND window) {
    RECT client = {};
    GetClientRect(window, &client);
    // GetClientRect puts the client's top-left at 0,0; mapping that origin to the screen and
    // offsetting by it moves the whole rectangle into screen coordinates.
    POINT origin = {0, 0};
    ClientToScreen(window, &origin);
    OffsetRect(&client, origin.x, origin.y);
    return client;
}

std::string Describe(const RECT& r) {
    // Formats the rectangle as left,top widthxheight; for example 10,20 to 565,415 gives "10,20
    // 555x395". It serves as the detail text of a failed expectation.
    return std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.right - r.left) + "x" +
           std::to_string(r.bottom - r.top);
}

std::string FileText(const std::wstring& path) {
    // Reads the whole file in binary mode, so CR LF pairs stay as written; a file that can't be
    // opened yields an empty string.
    std::ifstream in(Narrow(path), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The system's scaling as Wine reads it when a program starts; 0 puts the default back.
void SetDisplayScale(int dpi) {
    HKEY key = nullptr;
    // If the key can neither be opened nor created, nothing changes, and the program then starts
    // at whatever scaling is already set.
    if (RegCreateKeyExW(HKEY_CURRENT_USER, DesktopKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return;
    // LogPixels is stored as a REG_DWORD, for example 144 for 150%; deleting the value instead of
    // writing 96 lets the default come back.
    if (dpi > 0) {
        const DWORD value = DWORD(dpi);
        RegSetValueExW(key, L"LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    } else {
        RegDeleteValueW(key, L"LogPixels");
    }
    RegCloseKey(key);
}

// The scratch folder without what an earlier scenario (or program) left: settings, log, config.
void ForgetEarlierRuns(const Session& s) {
    // QuilletUpdate.ini is removed as well, so a support page written by the scaled scenario does
    // not reach later ones; a missing file only makes DeleteFileW fail, and that result is
    // ignored.
    for (const wchar_t* name : {SettingsFileName, LogFileName, L"QuilletUpdate.ini"})
        DeleteFileW((s.folder + name).c_str());
}

// Order matters: the folder is cleared after installation and before anything starts, and
// beforeQuillet runs after the browser starts but before the program, so registry scaling and
// update files are in place when the program reads them. Returns false at the first failing step;
// every caller still calls End.
bool Begin(Session& s, const std::string& name, const std::function<void()>& beforeQuillet = {}) {
    if (!InstallSession(s, Edition::InternetExplorer, name)) return false;
    ForgetEarlierRuns(s);
    if (!StartBrowser(s)) return false;
    if (beforeQuillet) beforeQuillet();
    return StartQuillet(s, true);
}

void End(Session& s) {
    // ReportFailure runs first, while the session still exists; clearing the files last leaves the
    // folder empty for the next scenario even when this one stopped midway.
    ReportFailure(s);
    EndSession(s);
    ForgetEarlierRuns(s);
}

// The close button of the window's caption, found by asking the window what lies where.
bool FindCloseButton(HWND window, POINT& out) {
    // Scans a grid at every second pixel over the top 60 rows and the rightmost 90 columns,
    // sending WM_NCHITTEST with screen coordinates at each point. The result is the centroid of
    // every point that answered HTCLOSE; for example hits spanning x 1800 to 1830 give x 1815.
    const RECT r = WindowRectOf(window);
    long sumX = 0, sumY = 0, count = 0;
    for (int y = r.top + 1; y < r.top + 60 && y < r.bottom; y += 2)
        for (int x = r.right - 2; x > r.right - 90 && x > r.left; x -= 2) {
            DWORD_PTR hit = 0;
            // A timeout of one second with SMTO_ABORTIFHUNG keeps a hung window from stalling the
            // scan; a point that times out counts as a miss.
            if (SendMessageTimeoutW(window, WM_NCHITTEST, 0, MAKELPARAM(x, y), SMTO_ABORTIFHUNG, 1000, &hit) && hit == HTCLOSE) {
                sumX += x;
                sumY += y;
                ++count;
            }
        }
    if (count == 0) return false;
    out = {sumX / count, sumY / count};
    return true;
}

// Closes the program as a player does: a click on the window's close button. True when the
// program ended within `ms`.
bool CloseByItsButton(Session& s, int ms) {
    POINT button = {};
    if (!Expect(s, FindCloseButton(s.control, button), "the window's close button is found")) return false;
    ReportFailure(s);  // while the activity list is still there
    xinput::ClickAt(button);
    // s.control is cleared only when the process exited in time, so later steps don't use a
    // destroyed window; on a timeout the handle is kept.
    const bool ended = WaitForExit(s.quillet, Within(s, ms));
    if (ended) s.control = nullptr;
    return ended;
}

// The control window opens over the game; the player drags it by its caption to the screen's
// right edge, where it leaves the game's left and middle free.
bool MoveAsideOfTheGame(Session& s) {
    const RECT r = WindowRectOf(s.control);
    // The target leaves 5 pixels to the screen's right edge; for example a 555-wide window on a
    // 1920-wide screen aims at left 1360.
    const int targetLeft = GetSystemMetrics(SM_CXSCREEN) - (r.right - r.left) - 5;
    RECT now = {};
    bool moved = false;
    // A busy machine may let the drag's first moves pass before the move loop starts: the player
    // lets go, presses Esc to end any move still under way, and drags again.
    for (int attempt = 0; attempt < 3 && !moved; ++attempt) {
        const RECT before = WindowRectOf(s.control);
        // The grab point is 120 pixels in and 8 pixels down from the window's top-left, on the
        // caption. The drag is horizontal by exactly the distance to the target, so the left edge
        // reaches targetLeft only if the whole drag moved the window.
        const POINT from = {before.left + 120, before.top + 8};
        xinput::Drag(from, {from.x + targetLeft - before.left, from.y});
        // now keeps the last rectangle seen, which serves as the failure detail.
        moved = WaitUntil([&] { return (now = WindowRectOf(s.control)).left == targetLeft; }, Within(s, 2000));
        if (!moved) xinput::PressKeys("Escape");
    }
    return Expect(s, moved, "the window is dragged by its caption to the right edge", Describe(now));
}

// Finds only the first direct child of that class.
HWND TabControlOf(HWND window) { return FindWindowExW(window, nullptr, L"SysTabControl32", nullptr); }

int SelectedTab(HWND tabs) {
    // TCM_GETCURSEL itself answers -1 when no tab is selected, and then every requested tab is
    // reached through Right keys counted from -1.
    DWORD_PTR tab = DWORD_PTR(-1);
    SendMessageTimeoutW(tabs, TCM_GETCURSEL, 0, 0, SMTO_ABORTIFHUNG, 2000, &tab);
    return int(tab);
}

// Reaches the tab as a player does: a click on the tab headers (the first tab's) puts the keyboard
// there, and the arrow keys go from the tab shown to the one wanted.
bool SelectTab(Session& s, int tab, int dpi) {
    HWND tabs = TabControlOf(s.control);
    if (!tabs) return false;
    const RECT r = WindowRectOf(tabs);
    // The click lands 20 by 10 scaled pixels inside the header strip, on the first tab's header;
    // at 144 DPI that is 30 by 15.
    xinput::ClickAt({r.left + Scaled(20, dpi), r.top + Scaled(10, dpi)});
    Sleep(200);
    const int shown = SelectedTab(tabs);
    std::string keys;
    // Builds one key per step, separated by spaces; going from tab 1 to tab 4 gives "Right Right
    // Right", going from 4 to 2 gives "Left Left", and equal tabs give no keys.
    for (int i = shown; i != tab; i += tab > shown ? 1 : -1) keys += std::string(keys.empty() ? "" : " ") + (tab > shown ? "Right" : "Left");
    if (!keys.empty()) xinput::PressKeys(keys);
    const bool reached = WaitUntil([&] { return SelectedTab(tabs) == tab; }, Within(s, 5000));
    Sleep(300);  // the page paints
    return reached;
}

LONG StyleOf(HWND window) { return GetWindowLongW(window, GWL_STYLE); }

// The child of this class that `match` picks; null when none does.
HWND ChildWhere(HWND window, const wchar_t* className, const std::function<bool(HWND)>& match) {
    // Walks only direct children in z-order and returns the first match; class names compare
    // case-insensitively, and a class name longer than 63 characters is cut off, so it never
    // matches.
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        wchar_t kind[64] = {};
        GetClassNameW(child, kind, 64);
        if (lstrcmpiW(kind, className) == 0 && match(child)) return child;
    }
    return nullptr;
}

HWND PushButtonWithCaption(HWND window, const std::string& caption) {
    return ChildWhere(window, L"Button", [&](HWND b) {
        // Masking with BS_TYPEMASK keeps only the button kind, so check boxes, radio buttons and
        // BS_DEFPUSHBUTTON buttons with the same caption are all passed over.
        return (StyleOf(b) & BS_TYPEMASK) == BS_PUSHBUTTON && TitleOf(b) == caption;
    });
}

// Selects the box's whole text and types over it one key at a time, as a player does, looking
// after each key whether the box shows what was typed so far (an echo of the typing once put the
// caret at the start, so "123" showed "321"). A key that came through as nothing at all (lost on
// its way through X) is pressed once more. Returns what the box shows at the end.
std::string TypeInto(Session& s, HWND box, const std::string& text) {
    xinput::ClickCentreOf(box);
    // End, then shift+Home, selects all the text of a single-line box, so the first typed key
    // replaces the old text.
    xinput::PressKeys("End shift+Home");
    std::string typed;
    bool inOrder = true;
    for (const std::string& character : xinput::Characters(text)) {
        typed += character;
        std::string now;
        // At most two presses per character: the wait ends as soon as the box changes at all, and
        // only a box that stayed the same gets the second press.
        for (int press = 0; press < 2; ++press) {
            const std::string before = TitleOf(box);
            xinput::TypeCharacter(character);
            if (WaitUntil([&] { return (now = TitleOf(box)) != before; }, Within(s, 2000))) break;
            std::printf("%s: the key for \"%s\" came through as nothing; pressed again\n", s.name.c_str(), character.c_str());
        }
        // The whole box is compared with the prefix typed so far; after "1" and "2" it must read
        // "12". One mismatch marks the run out of order, but typing goes on to the end.
        if (now != typed) inOrder = false;
    }
    Expect(s, inOrder, "each key shows in the box after the ones before it");
    return TitleOf(box);
}

PixelImage PictureOf(HWND window) { return winetest::ScreenPicture(WindowRectOf(window)); }

// A square of 6 x 6 black pixels inside the client area: a part of a page that nothing painted
// (text, frames and lines are never that thick). Says where the first one is.
bool UnpaintedSquare(HWND window, const PixelImage& picture, std::string& where) {
    const RECT outer = WindowRectOf(window), client = ClientOnScreen(window);
    // Moves the client rectangle into picture coordinates, whose origin is the window's outer
    // top-left, and clips it to the picture's size.
    const int left = client.left - outer.left, top = client.top - outer.top;
    const int right = std::min<int>(left + (client.right - client.left), picture.width);
    const int bottom = std::min<int>(top + (client.bottom - client.top), picture.height);
    constexpr int Side = 6;
    // Candidate squares start at every second pixel, so any black area of at least 7 by 7 contains
    // one. Only the RGB bits are compared, so the top byte of a pixel plays no part.
    for (int y = top; y + Side <= bottom; y += 2)
        for (int x = left; x + Side <= right; x += 2) {
            bool black = true;
            for (int dy = 0; dy < Side && black; ++dy)
                for (int dx = 0; dx < Side && black; ++dx) black = (picture.at(x + dx, y + dy) & 0xFFFFFF) == 0;
            if (black) {
                where = "client " + std::to_string(x - left) + "," + std::to_string(y - top);
                return true;
            }
        }
    return false;
}

bool SavePicture(Session& s, const PixelImage& picture, const std::string& name) {
    // The name gets the depth suffix and a .png extension, for example
    // control_window_tab0_32bpp.png; a failed write counts as a failed expectation, with the file
    // as its detail.
    const std::string file = Narrow(ResultsFolder()) + name + "_" + Depth() + ".png";
    return Expect(s, platform::WritePngFile(file, picture), "the picture is saved", file);
}

// The child's rectangle in its parent's client coordinates.
RECT PlaceInParent(HWND parent, HWND child) {
    RECT r = WindowRectOf(child);
    // Passing the RECT as two POINTs maps both corners in one call; a null source window means
    // screen coordinates.
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

bool Near(const RECT& seen, const Rect& expected, int dpi) {
    // Scales the table's x, y, width and height, given at 96 DPI, into corners, and allows one
    // pixel either way on each edge. For example x 10 and w 45 at 144 DPI expect left 15 and right
    // 83 (82.5 rounded), so a right edge of 82 to 84 passes.
    const RECT e = {Scaled(expected.x, dpi), Scaled(expected.y, dpi), Scaled(expected.x + expected.w, dpi),
                    Scaled(expected.y + expected.h, dpi)};
    return std::abs(seen.left - e.left) <= 1 && std::abs(seen.top - e.top) <= 1 && std::abs(seen.right - e.right) <= 1 &&
           std::abs(seen.bottom - e.bottom) <= 1;
}

// The undocked layout at this scale is the 100% layout scaled: the window, the strips' controls
// where the table puts them, and every shown control inside the client area.
void CheckScaledLayout(Session& s, int dpi, const std::string& when) {
    const RECT outer = WindowRectOf(s.control);
    const int width = outer.right - outer.left, height = outer.bottom - outer.top;
    Expect(s, width == Scaled(UndockedLayout.windowWidth, dpi) && height == Scaled(UndockedLayout.windowHeight, dpi),
           ("the undocked window is 555 x 395 scaled, " + when).c_str(), Describe(outer));
    struct Strip {
        const char* name;
        const wchar_t* className;
    };
    // Each name is looked up in the control table for its caption, and the child is then found by
    // that caption and class; a name missing from the table or a child not found fails with an
    // empty rectangle.
    for (const Strip& c : {Strip{"选择框_靠边", L"Button"}, Strip{"选择框_后台浏览器", L"Button"}, Strip{"按钮_后台", L"Button"},
                           Strip{"按钮_开始挂机", L"Button"}, Strip{"按钮_测试", L"Button"}}) {
        const ControlSpec* entry = FindControlSpec(c.name);
        HWND child = entry ? ChildWithCaption(s.control, entry->caption, c.className) : nullptr;
        const RECT seen = child ? PlaceInParent(s.control, child) : RECT{};
        Expect(s, child && Near(seen, entry->place, dpi), (std::string(c.name) + " is where the scaled table puts it, " + when).c_str(),
               Describe(seen));
    }
    HWND tabs = TabControlOf(s.control);
    Expect(s, tabs && Near(PlaceInParent(s.control, tabs), TabControlPlace, dpi), ("the tabs are scaled, " + when).c_str());
    RECT client = {};
    GetClientRect(s.control, &client);
    for (HWND child = GetWindow(s.control, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        // Hidden children, such as the pages of other tabs, are skipped; only the right and bottom
        // edges are checked.
        if (!IsWindowVisible(child)) continue;
        const RECT r = PlaceInParent(s.control, child);
        // The tab control is as wide as the window's outer width allows, a pixel or two past the client.
        const bool inside = r.bottom <= client.bottom && r.right <= client.right + Scaled(2, dpi);
        Expect(s, inside, ("a shown control lies inside the client area, " + when).c_str(),
               "\"" + TitleOf(child) + "\" at " + Describe(r) + " in " + Describe(client));
    }
}

std::vector<std::string> LinesOf(const std::string& text) {
    // Splits on LF and drops one trailing CR, so CR LF files compare line by line; text after the
    // last LF forms a line, but an empty line after it does not.
    std::vector<std::string> lines;
    std::stringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

bool HasLine(const std::string& text, const std::string& line) {
    // Whole-line match: a line "编辑框_丰厚度=1234" does not count as "编辑框_丰厚度=123".
    for (const std::string& l : LinesOf(text))
        if (l == line) return true;
    return false;
}

bool LogHas(HWND control, const std::string& end) { return HasLineEndingWith(ListLines(control), end); }

}  // namespace

void TabsAsThePlayerSeesThem() {
    Session s;
    if (Begin(s, "tabs")) {
        // One caption per tab that must be visible once that tab is shown; the empty entries for
        // tabs 4 and 5 skip the check, and the static_assert keeps the list as long as
        // TabCaptions.
        const char* probes[] = {"开启主线任务", "经验试炼", "宠物天堂（英雄）", "自动喊话", "", "", "定时1"};
        static_assert(std::size(probes) == TabCaptions.size());
        for (int tab = 0; tab < int(TabCaptions.size()); ++tab) {
            const std::string name = "tab " + std::to_string(tab);
            Expect(s, SelectTab(s, tab, 96), (name + " is reached by a click and the arrow keys").c_str());
            if (*probes[tab]) {
                HWND probe = ChildWithCaption(s.control, probes[tab]);
                Expect(s, probe && IsWindowVisible(probe), (name + " shows its controls").c_str(), probes[tab]);
            }
            const PixelImage picture = PictureOf(s.control);
            std::string where;
            Expect(s, !picture.empty() && !UnpaintedSquare(s.control, picture, where),
                   (name + " shows the dialog background behind every control").c_str(), where);
            SavePicture(s, picture, "control_window_tab" + std::to_string(tab));
            // Only tab 5 gets the text check; a visible SysLink is tried first, then a visible
            // Static.
            if (tab != 5) continue;
            // Without a support page configured, the support tab says so instead of showing nothing.
            HWND text = ChildWhere(s.control, L"SysLink", [](HWND w) { return IsWindowVisible(w) != 0; });
            if (!text) text = ChildWhere(s.control, L"Static", [](HWND w) { return IsWindowVisible(w) != 0; });
            const std::string said = text ? TitleOf(text) : "";
            Expect(s, said.find("技术支持页面未设置") != std::string::npos, "the support tab says that no page is set", said);
        }
        Expect(s, CloseByItsButton(s, 10000), "the close button ends the program");
    }
    End(s);
}

void TypingIsShownAndSavedAsTyped() {
    Session s;
    if (Begin(s, "typing")) {
        SelectTab(s, 0, 96);
        // The richness box is found by the "5" it shows before any typing; this relies on Begin
        // having deleted the settings file, so the default is back.
        HWND richness = ChildWhere(s.control, L"Edit", [](HWND e) { return TitleOf(e) == "5"; });
        if (Expect(s, richness != nullptr, "编辑框_丰厚度 is found by its default \"5\"")) {
            const std::string seen = TypeInto(s, richness, "123");
            Expect(s, seen == "123", "typing 123 shows 123", seen);
            // The number must also reach the program, seen as a line of its activity list.
            Expect(s, LogHas(s.control, "]提示奖励代码段设置开关:123"), "the typed number is taken");
        }
        SelectTab(s, 3, 96);
        // The shout text's box is the widest of the shouting tab.
        HWND shout = nullptr;
        // Walks the direct Edit children; the widest visible one wins, and on equal widths the
        // first one found stays.
        for (HWND e = FindWindowExW(s.control, nullptr, L"Edit", nullptr); e; e = FindWindowExW(s.control, e, L"Edit", nullptr)) {
            const RECT r = WindowRectOf(e);
            if (IsWindowVisible(e) && (!shout || r.right - r.left > WindowRectOf(shout).right - WindowRectOf(shout).left))
                shout = e;
        }
        if (Expect(s, shout != nullptr, "编辑框_喊话内容1 is found")) {
            const std::string seen = TypeInto(s, shout, ShoutText);
            Expect(s, seen == ShoutText, "the Chinese shout text shows as typed", seen);
        }
        SavePicture(s, PictureOf(s.control), "control_window_typed");
        if (Expect(s, CloseByItsButton(s, 10000), "the close button ends the program")) {
            // The saved lines are read only after the close by the button succeeded; otherwise
            // they go unchecked.
            const std::string saved = FileText(s.folder + SettingsFileName);
            Expect(s, HasLine(saved, "编辑框_丰厚度=123"), "the number is saved as typed", saved);
            Expect(s, HasLine(saved, std::string("编辑框_喊话内容1=") + ShoutText), "the shout text is saved as typed", saved);
        }
    }
    End(s);
}

void ClosingDuringTheFillEndsTheProgram() {
    Session s;
    if (Begin(s, "close-during-fill")) {
        Expect(s, BrowserCommand(s, "ranking"), "the game shows the trial ranking's icon");
        MoveAsideOfTheGame(s);
        HWND start = ChildWithCaption(s.control, "开始挂机", L"Button");
        if (Expect(s, start != nullptr, "the start button is found")) {
            xinput::ClickCentreOf(start);
            // The start button's caption turns to 停止挂机 once the run has started, and that change
            // is what the wait looks for.
            Expect(s, WaitUntil([&] { return TitleOf(start) == "停止挂机"; }, Within(s, 10000)), "a click starts the run");
        }
        SelectTab(s, 3, 96);
        // Matched by push-button style as well as caption, so other controls with the same caption
        // are not picked.
        HWND fill = PushButtonWithCaption(s.control, "一键占补");
        if (Expect(s, fill != nullptr, "the fill button 按钮3 is found")) {
            xinput::ClickCentreOf(fill);
            long long places = 0;
            // Both must hold at once: the button shows its busy caption and the game counts at
            // least one trial place. places keeps the last value read, for the failure detail.
            const bool filling = WaitUntil(
                [&] { return TitleOf(fill) == "重复点会出错" && (places = GameValue(s, "trial_places")) >= 1; },
                Within(s, 20000));
            Expect(s, filling, "the fill is under way in the game", std::to_string(places));
            const ULONGLONG closedAt = GetTickCount64();
            const bool ended = CloseByItsButton(s, 5000);
            Expect(s, ended, "closing during the fill ends the program within 5 seconds",
                   std::to_string(GetTickCount64() - closedAt) + " ms");
            if (ended) {
                // Reads the game's event count, then reads it again two seconds later; an
                // unchanged count means nothing reached the game after the exit.
                const long long events = GameValue(s, "events");
                Sleep(2000);
                Expect(s, GameValue(s, "events") == events, "nothing clicks the game after the close");
                Expect(s, GameValue(s, "trial_places") < 10, "the fill did not run on to its end");
                const std::string log = FileText(s.folder + LogFileName);
                Expect(s, log.find("关闭程序,已停止挂机") != std::string::npos, "the run was stopped before the end",
                       log.substr(log.size() > 400 ? log.size() - 400 : 0));
            }
        }
    }
    End(s);
}

void RestartKeepsThresholdModeAndDock() {
    Session s;
    if (Begin(s, "restart")) {
        SelectTab(s, 0, 96);
        HWND threshold = ChildWithCaption(s.control, "日，周，公奖励 ,小于这个值提升：", L"Button");
        HWND dailyLoop = ChildWithCaption(s.control, "每日循环", L"Button");
        HWND richness = ChildWhere(s.control, L"Edit", [](HWND e) { return TitleOf(e) == "5"; });
        HWND dock = ChildWithCaption(s.control, "靠边", L"Button");
        if (Expect(s, threshold && dailyLoop && richness && dock, "the threshold radio, 每日循环, the richness and 靠边")) {
            xinput::ClickCentreOf(threshold);
            xinput::ClickCentreOf(dailyLoop);
            // TypeInto still runs its own in-order check; its return value is not needed because
            // the wait below reads the box.
            TypeInto(s, richness, "99");
            Expect(s, WaitUntil([&] { return IsChecked(threshold) && IsChecked(dailyLoop) && TitleOf(richness) == "99"; },
                                Within(s, 3000)),
                   "clicks and typing set the threshold mode, the daily loop and 99");
            xinput::ClickCentreOf(dock);
            RECT r = {};
            // This scenario runs at 96 DPI, so the docked size is compared unscaled, together with
            // the place of the 靠边 box inside the docked window.
            const bool docked = WaitUntil(
                [&] {
                    r = WindowRectOf(s.control);
                    return r.right - r.left == DockedLayout.windowWidth && r.bottom - r.top == DockedLayout.windowHeight &&
                           Near(PlaceInParent(s.control, dock), DockedLayout.box, 96);
                },
                Within(s, 3000));
            Expect(s, docked, "a click on 靠边 docks the window to 80 x 60", Describe(r));
            SavePicture(s, PictureOf(s.control), "control_window_docked");
            Expect(s, CloseByItsButton(s, 10000), "the docked window's close button ends the program");
        }
        // The restart happens only when nothing has failed so far, so the restored state comes
        // from the close just done.
        if (!s.failed && StartQuillet(s, true)) {
            const RECT r = WindowRectOf(s.control);
            Expect(s, r.right - r.left == DockedLayout.windowWidth && r.bottom - r.top == DockedLayout.windowHeight,
                   "the window comes back docked", Describe(r));
            SavePicture(s, PictureOf(s.control), "control_window_restored_docked");
            // Looked up again, because the restarted program has new windows.
            threshold = ChildWithCaption(s.control, "日，周，公奖励 ,小于这个值提升：", L"Button");
            Expect(s, threshold && IsChecked(threshold), "the threshold mode comes back");
            dock = ChildWithCaption(s.control, "靠边", L"Button");
            if (dock) xinput::ClickCentreOf(dock);
            // This waits for the undocked width without an Expect; CheckScaledLayout then checks
            // the whole layout.
            WaitUntil([&] { return WindowRectOf(s.control).right - WindowRectOf(s.control).left == UndockedLayout.windowWidth; },
                      Within(s, 3000));
            CheckScaledLayout(s, 96, "undocked after the restart");
            Expect(s, BrowserCommand(s, "dailyloop 1"), "the game has the daily loop under way at ring 1");
            // The mode in use: at the daily loop's first ring (richness below 99) the reward is
            // upgraded, which the rings mode would not do before ring 10. The player starts the
            // run and docks the window, so that it covers nothing of the game while the bot plays.
            HWND start = ChildWithCaption(s.control, "开始挂机", L"Button");
            if (start) xinput::ClickCentreOf(start);
            if (dock) xinput::ClickCentreOf(dock);
            const bool upgraded = WaitUntil([&] { return LogHas(s.control, "]提升奖励"); }, Within(s, 60000));
            Expect(s, upgraded, "the run upgrades the reward in threshold mode");
            // Undocks first, so the window is back at full width before the start button is
            // clicked again to stop the run.
            if (dock) xinput::ClickCentreOf(dock);
            WaitUntil([&] { return WindowRectOf(s.control).right - WindowRectOf(s.control).left == UndockedLayout.windowWidth; },
                      Within(s, 3000));
            if (start) xinput::ClickCentreOf(start);
            Expect(s, start && WaitUntil([&] { return TitleOf(start) == "开始挂机"; }, Within(s, 10000)), "a click stops the run");
            Expect(s, CloseByItsButton(s, 10000), "the close button ends the program");
        }
    }
    End(s);
}

void DockAndUndockAtOneHundredFiftyPercent() {
    // 144 DPI is 150% of 96.
    constexpr int Dpi = 144;
    const std::string supportPage = "https://support.example.com/quillet?page=1";
    Session s;
    const auto beforeQuillet = [&] {
        // Runs after the browser starts and before the program, so the program starts at 144 DPI
        // with a support page already in its update file.
        SetDisplayScale(Dpi);
        std::ofstream(Narrow(s.folder + L"QuilletUpdate.ini"), std::ios::binary) << "[Support]\r\nPage = " << supportPage << "\r\n";
    };
    if (Begin(s, "scaled", beforeQuillet)) {
        RECT r = WindowRectOf(s.control);
        // The opening size uses ControlWindowWidth and ControlWindowHeight, not UndockedLayout,
        // which is checked after undocking.
        Expect(s, r.right - r.left == Scaled(ControlWindowWidth, Dpi) && r.bottom - r.top == Scaled(ControlWindowHeight, Dpi),
               "the window opens at 555 x 389 scaled", Describe(r));
        SavePicture(s, PictureOf(s.control), "control_window_150_start");
        HWND dock = ChildWithCaption(s.control, "靠边", L"Button");
        if (Expect(s, dock != nullptr, "靠边 is found")) {
            xinput::ClickCentreOf(dock);
            const bool docked = WaitUntil(
                [&] {
                    r = WindowRectOf(s.control);
                    return r.right - r.left == Scaled(DockedLayout.windowWidth, Dpi) &&
                           r.bottom - r.top == Scaled(DockedLayout.windowHeight, Dpi) &&
                           Near(PlaceInParent(s.control, dock), DockedLayout.box, Dpi);
                },
                Within(s, 3000));
            Expect(s, docked, "docked at 150%: 80 x 60 scaled, the box at (1, 1) scaled",
                   Describe(r) + ", box " + Describe(PlaceInParent(s.control, dock)));
            SavePicture(s, PictureOf(s.control), "control_window_150_docked");
            xinput::ClickCentreOf(dock);
            // Undocking is taken as any width above 100 scaled pixels; a further 300 ms pass
            // before the exact layout check.
            WaitUntil([&] { return WindowRectOf(s.control).right - WindowRectOf(s.control).left > Scaled(100, Dpi); },
                      Within(s, 3000));
            Sleep(300);
            CheckScaledLayout(s, Dpi, "undocked at 150%");
            SavePicture(s, PictureOf(s.control), "control_window_150_undocked");
        }
        // A support page is configured, but Wine here has no HTML engine: the tab shows the link.
        Expect(s, SelectTab(s, 5, Dpi), "the support tab is reached at 150%");
        HWND link = ChildWhere(s.control, L"SysLink", [](HWND w) { return IsWindowVisible(w) != 0; });
        // The Static fallback must contain the configured page, not just be visible.
        if (!link) link = ChildWhere(s.control, L"Static", [&](HWND w) { return IsWindowVisible(w) && TitleOf(w).find(supportPage) != std::string::npos; });
        const std::string said = link ? TitleOf(link) : "";
        Expect(s, said.find("无法在此显示") != std::string::npos && said.find(supportPage) != std::string::npos,
               "the support tab shows the configured page as a link", said);
        RECT client = {};
        GetClientRect(s.control, &client);
        const RECT place = link ? PlaceInParent(s.control, link) : RECT{};
        // The link must lie inside the client area and be wider than 400 scaled pixels, which is
        // over 600 at 144 DPI.
        Expect(s, link && place.right <= client.right && place.bottom <= client.bottom && place.right - place.left > Scaled(400, Dpi),
               "the link text spans the scaled tab", Describe(place));
        const PixelImage picture = PictureOf(s.control);
        std::string where;
        Expect(s, !picture.empty() && !UnpaintedSquare(s.control, picture, where),
               "the support tab at 150% shows the dialog background", where);
        SavePicture(s, picture, "control_window_150_support");
        Expect(s, CloseByItsButton(s, 10000), "the close button ends the program");
    }
    // The scale is reset even when Begin failed, so later scenarios start at the default scaling.
    SetDisplayScale(0);
    End(s);
}

}  // namespace playerchecks
