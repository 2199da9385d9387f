/*
 * Gathers facts about the game window and the display, looks for the game's known markers in one
 * capture, and turns the findings into a single SightCause with a text and a fix. LookAtGameWindow
 * and RecogniseScreen feed LikelyCause, whose checks run in the enum's order, so the first one
 * that fails is named. RunSightSelfCheck logs every fact, saves a marked copy of the capture and
 * ends with the verdict. TellSightCauseAfterLongMiss is installed by StartSightWatch and logs only
 * the verdict, each cause at most once until StartSightWatch clears the record.
 */
#include "run/sight_check.h"

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <set>

#include "engine/engine.h"
#include "engine/long_miss_watch.h"
#include "routines/daily/screen_regions.h"
#include "routines/events/timed_event_steps.h"

namespace {

using platform::DpiAwareness;

// Before Windows 8.1 another program's awareness cannot be asked; Vista and 7 stretch programs
// unaware of the scale by default from 150% on (below that they draw them as XP did, unstretched).
bool StretchedByScale(int dpi, DpiAwareness awareness) {
    // At 96 dpi (100%) there is no scale to stretch to. For example, 144 dpi with Unknown
    // awareness on an OS of major version 6 or more counts as stretched, while 120 dpi in the same
    // case does not.
    if (dpi == 96) return false;
    if (awareness == DpiAwareness::Unaware) return true;
    // Any known awareness other than Unaware means the program draws at the scale itself.
    if (awareness != DpiAwareness::Unknown) return false;
    return platform::OsVersion().major >= 6 && dpi >= 144;
}

// The comparisons are strict, so rectangles that only share an edge do not overlap: x 0 width 10
// and x 10 width 5 do not.
bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// The first visible window lying over the client area, walking up from the window's own top-level
// window; its title ("(无标题)" when it has none), or empty when none covers it.
std::string WindowOver(platform::WindowHandle window, const Rect& client) {
    constexpr int MostWindowsAbove = 2000;  // a bound, should the system's list change under us
    platform::WindowHandle w = platform::WindowAbove(platform::TopLevelWindow(window));
    // Starts from the window just above the game's top-level window, so the game's own frame is
    // never counted, and moves upward one window at a time.
    for (int k = 0; w != 0 && k < MostWindowsAbove; ++k, w = platform::WindowAbove(w)) {
        Rect r;
        // A window that is hidden or minimised, or whose rectangle cannot be read, is treated as
        // not covering the game.
        if (!platform::IsWindowVisible(w) || platform::IsWindowMinimised(w) || !platform::GetWindowScreenRect(w, r))
            continue;
        if (r.w > 0 && r.h > 0 && Overlap(r, client)) {
            const std::string title = platform::WindowTitle(w);
            return title.empty() ? "(无标题)" : title;
        }
    }
    return {};
}

bool OneColour(const PixelImage& picture, uint32_t& colour) {
    colour = 0;
    // An empty picture, as from a failed capture, counts as one colour with colour 0, so it is
    // reported as blank and black.
    if (picture.empty()) return true;
    colour = picture.pixels[0];
    const size_t count = size_t(picture.width) * size_t(picture.height);
    return std::all_of(picture.pixels.begin(), picture.pixels.begin() + ptrdiff_t(count),
                       [&](uint32_t p) { return p == colour; });
}

// Rounds to the nearest percent, since adding 48 (half of 96) before dividing does so: 144 dpi
// gives (14400 + 48) / 96 = 150, and 120 dpi gives 125.
std::string Percent(int dpi) { return std::to_string((dpi * 100 + 48) / 96) + "%"; }

std::string Hex(uint32_t colour) {
    char text[16];
    // Only the low 24 bits are printed, as six upper-case hex digits, so 0xFF123456 gives
    // "#123456".
    std::snprintf(text, sizeof text, "#%06X", unsigned(colour & 0xFFFFFF));
    return text;
}

// A found text's box: the template's size around the found centre.
Rect TextBox(Point at, const std::string& text, bool bold, int height = GameFontHeight) {
    const TextTemplate t = MakeTextTemplate(text, GameFontFace, height, bold);
    // The box has the template's size, is centred on the found point, and is moved one pixel up
    // and to the left.
    return {at.x - t.width() / 2 - 1, at.y - t.height() / 2 - 1, t.width(), t.height()};
}

Rect PictureBox(Point at, const PictureTemplate& t) {
    // Each side is at least 2, even for an empty template box, so a frame can always be drawn
    // around it.
    return {at.x - t.centre.x, at.y - t.centre.y, std::max(t.box.w, 1) + 1, std::max(t.box.h, 1) + 1};
}

}  // namespace

SightFacts LookAtGameWindow() {
    SightFacts f;
    f.depth = platform::DisplayBitsPerPixel();
    f.systemDpi = platform::SystemDpi();
    const platform::WindowHandle window = GameWindow.load();
    // Without a live window only depth and dpi are filled, and window stays 0, which LikelyCause
    // reads as NoGameWindow.
    if (window == 0 || !platform::IsWindowAlive(window)) return f;
    f.window = window;
    f.awareness = platform::WindowDpiAwareness(window);
    f.stretched = StretchedByScale(f.systemDpi, f.awareness);
    f.minimised = platform::IsWindowMinimised(window) || platform::IsWindowMinimised(platform::TopLevelWindow(window));
    Rect client;
    if (platform::GetClientArea(window, client)) {
        f.width = client.w;
        f.height = client.h;
    }
    // A minimised window is not captured: picture stays empty, path stays None, and cover and
    // position are not looked at.
    if (f.minimised) return f;

    Point origin;
    if (platform::ClientOriginOnScreen(window, origin)) {
        const Rect onScreen{origin.x, origin.y, f.width, f.height};
        f.coveredBy = WindowOver(window, onScreen);
        f.covered = !f.coveredBy.empty();
        f.offScreen = onScreen.x < 0 || onScreen.y < 0 || onScreen.x + onScreen.w > platform::DisplayWidth() ||
                      onScreen.y + onScreen.h > platform::DisplayHeight();
    }
    f.path = CaptureClientArea(window, f.picture);
    f.blank = OneColour(f.picture, f.blankColour);
    return f;
}

std::vector<Recognised> RecogniseScreen() {
    std::vector<Recognised> found;
    Point at;
    if (FindPicture(TopBarMarker, TopHalfRect(), at))
        found.push_back({"自动战斗标记", PictureBox(at, TopBarMarker), ""});
    // The position readout is read only after a fresh snapshot, and only when a digit is
    // recognised in the X field. Its box runs from the X field's left edge to the Y field's right
    // edge, at the X field's height.
    if (SnapshotGameWindow() && RecognizeDigit(PositionXRect(), at, 4) >= 0) {
        const Rect x = PositionXRect(), y = PositionYRect();
        const std::string value = std::to_string(ReadNumber(x, 4)) + "," + std::to_string(ReadNumber(y, 4));
        found.push_back({"坐标读数", {x.x, x.y, y.x + y.w - x.x, x.h}, value});
    }
    if (FindPicture(LinkUnderlineTemplate, QuestTrackerRect(), at))
        found.push_back({"任务追踪", PictureBox(at, LinkUnderlineTemplate), "寻路链接"});
    if (FindText(TopHalfRect(), "活跃度", false, at)) found.push_back({"活动面板", TextBox(at, "活跃度", false), "活跃度"});
    if (FindBoldText(BottomCentreRect(), "任务", false, at)) found.push_back({"NPC对话", TextBox(at, "任务", true), "任务"});
    if (FindPicture(EntryDialogMarker, BottomRightQuarterRect(), at))
        found.push_back({"副本入口对话", PictureBox(at, EntryDialogMarker), ""});
    if (FindNotice(at)) found.push_back({"提示框", TextBox(at, "提示", true, -14), "提示"});
    return found;
}

SightCause LikelyCause(const SightFacts& f, bool recognised) {
    if (f.window == 0) return SightCause::NoGameWindow;
    if (f.minimised) return SightCause::Minimised;
    if (f.width < MinGameWidth || f.width > MaxGameWidth || f.height < MinGameHeight || f.height > MaxGameHeight)
        return SightCause::WrongSize;
    if (f.depth < 24) return SightCause::DisplayDepth;
    if (f.stretched) return SightCause::ScaleStretch;
    // Cover and position matter only when the window did not draw the picture itself, because a
    // screen copy picks up whatever lies over the game or outside the screen.
    if (f.path != CapturePath::Rendered && f.covered) return SightCause::Covered;
    if (f.path != CapturePath::Rendered && f.offScreen) return SightCause::OffScreen;
    if (f.blank) return SightCause::BlankPicture;
    // Reached only when every other check has passed. For example, a 1000×600 window on a 32-bit
    // display at 96 dpi, with a non-blank capture in which nothing is recognised, is blamed on the
    // game's zoom.
    if (!recognised) return SightCause::ZoomedGame;
    return SightCause::None;
}

std::string CauseText(SightCause cause, const SightFacts& f) {
    switch (cause) {
        case SightCause::None: return "一切正常";
        case SightCause::NoGameWindow: return "没有找到游戏窗口";
        case SightCause::Minimised: return "游戏窗口被最小化了";
        case SightCause::WrongSize:
            return "游戏窗口大小为" + std::to_string(f.width) + "×" + std::to_string(f.height) + "，不在可用范围内";
        case SightCause::DisplayDepth: return "显示器颜色为" + std::to_string(f.depth) + "位，游戏颜色会失真";
        case SightCause::ScaleStretch: return "系统显示缩放为" + Percent(f.systemDpi) + "，游戏浏览器的画面被系统拉伸了";
        case SightCause::Covered: return "游戏窗口被「" + f.coveredBy + "」挡住了，只能从屏幕上复制游戏画面";
        case SightCause::OffScreen: return "游戏窗口在屏幕之外，只能从屏幕上复制游戏画面";
        case SightCause::BlankPicture: return "截到的游戏画面是一片" + std::string(f.blankColour == 0 ? "黑色" : "纯色");
        case SightCause::ZoomedGame: return "游戏画面被放大或缩小了(浏览器缩放不是100%)";
    }
    return {};
}

std::string CauseFix(SightCause cause) {
    switch (cause) {
        case SightCause::None: return "";
        case SightCause::NoGameWindow: return "请先进入游戏，再点「重新获取游戏窗口」";
        case SightCause::Minimised: return "请把游戏浏览器还原(不要最小化)，可以用「后台/F10」隐藏它";
        // The sizes in this text are written out by hand and must follow MinGameWidth and the
        // other limits.
        case SightCause::WrongSize: return "请把游戏窗口调到宽900到1440、高400到840之间";
        case SightCause::DisplayDepth: return "请在显示设置中把颜色改为32位(真彩色)";
        case SightCause::ScaleStretch:
            return "请把系统显示缩放改为100%，或在游戏浏览器的属性-兼容性中勾选「替代高DPI缩放行为」后重开浏览器";
        case SightCause::Covered: return "请把挡住游戏的窗口移开，或把游戏浏览器放到最前面";
        case SightCause::OffScreen: return "请把游戏浏览器移回屏幕内";
        case SightCause::BlankPicture: return "请在游戏浏览器的设置中关闭硬件加速(GPU加速)，然后重开浏览器";
        case SightCause::ZoomedGame: return "请把游戏浏览器的缩放改为100%(按Ctrl+0)";
    }
    return {};
}

PixelImage MarkRecognised(const PixelImage& picture, const std::vector<Recognised>& things) {
    // The seven colours are picked by index modulo 7, so the eighth thing reuses the first thing's
    // colour.
    static constexpr uint32_t Colours[] = {0x00FF00, 0xFF40FF, 0x00FFFF, 0xFFFF00, 0xFF8000, 0x4080FF, 0xFF0000};
    PixelImage marked = picture;
    const auto put = [&](int x, int y, uint32_t colour) {
        // Clips every write to the picture, so frames and labels near or past its edges are cut
        // off instead of written out of bounds.
        if (x >= 0 && y >= 0 && x < marked.width && y < marked.height) marked.row(y)[x] = colour;
    };
    for (size_t i = 0; i < things.size(); ++i) {
        const uint32_t colour = Colours[i % std::size(Colours)];
        // The frame lies two pixels outside the recognised box on every side.
        const Rect b{things[i].box.x - 2, things[i].box.y - 2, things[i].box.w + 4, things[i].box.h + 4};
        for (int x = b.x; x < b.x + b.w; ++x) {
            put(x, b.y, colour);
            put(x, b.y + b.h - 1, colour);
        }
        for (int y = b.y; y < b.y + b.h; ++y) {
            put(b.x, y, colour);
            put(b.x + b.w - 1, y, colour);
        }
        // The name above the box (inside it at the window's top edge), on black.
        Capture label(platform::DrawTextPicture({GameFontFace, GameFontHeight}, things[i].name));
        PixelImage ink;
        if (!label || !ReadPixels(label, ink)) continue;
        // The label goes 16 rows above the frame when there is room, otherwise two rows inside its
        // top; a frame at y 10 puts the label at y 12.
        const int top = b.y >= 16 ? b.y - 16 : b.y + 2;
        for (int y = 0; y < std::min(ink.height, 16); ++y)
            for (int x = 0; x < ink.width; ++x)
                put(b.x + x, top + y, ink.row(y)[x] == 0xF80000 ? colour : 0);
    }
    return marked;
}

SightCause RunSightSelfCheck(const std::string& folder) {
    AppendLog("识别自检开始");
    const SightFacts f = LookAtGameWindow();

    if (f.window == 0) {
        AppendLog("游戏窗口：未找到");
    } else {
        AppendLog("游戏窗口：" + std::to_string(f.width) + "×" + std::to_string(f.height) +
                  (f.minimised ? "，已最小化" : "") + "(可用范围：宽900-1440，高400-840)");
    }
    AppendLog("显示颜色：" + std::to_string(f.depth) + "位" + (f.depth < 24 ? "(需要32位)" : ""));
    std::string scaling = "系统缩放：" + Percent(f.systemDpi);
    if (f.systemDpi != 96 && f.window != 0) {
        if (f.stretched) scaling += "，游戏浏览器不支持高DPI，画面被系统拉伸";
        else if (f.awareness == DpiAwareness::Unknown) scaling += "，这个系统无法得知游戏浏览器是否被拉伸";
        else scaling += "，游戏浏览器支持高DPI，画面未被拉伸";
    }
    AppendLog(scaling);

    std::vector<Recognised> things;
    // Recognition, the cover report and the saved picture all need a window that was found and is
    // not minimised; otherwise things stays empty.
    if (f.window != 0 && !f.minimised) {
        const char* path = f.path == CapturePath::Rendered     ? "游戏窗口自己绘制"
                           : f.path == CapturePath::ScreenCopy ? "从屏幕复制(游戏窗口自己绘制失败)"
                                                               : "失败";
        AppendLog(std::string("截图方式：") + path);
        AppendLog(f.covered ? "遮挡：游戏窗口被「" + f.coveredBy + "」挡住" +
                                  (f.path == CapturePath::Rendered ? "(不影响截图)" : "")
                            : "遮挡：没有窗口挡住游戏");
        if (f.offScreen) AppendLog("位置：游戏窗口有一部分在屏幕之外");
        AppendLog(f.blank ? "画面：全为同一颜色" + Hex(f.blankColour) : "画面：有内容");
        things = RecogniseScreen();
        for (const Recognised& r : things)
            AppendLog("识别到：" + r.name + (r.detail.empty() ? "" : " " + r.detail) + " 位置(" +
                      std::to_string(r.box.x) + "," + std::to_string(r.box.y) + ")");
        if (things.empty()) AppendLog("识别到：无");

        // The picture is saved only when there is one, a folder was given and that folder could be
        // created; the file name carries the time to the second.
        if (!f.picture.empty() && !folder.empty() && platform::CreateFolder(folder)) {
            const platform::LocalTime t = platform::LocalNow();
            char name[64];
            std::snprintf(name, sizeof name, "识别自检-%04d%02d%02d-%02d%02d%02d.png", t.year, t.month, t.day, t.hour,
                          t.minute, t.second);
            const std::string file = platform::PathInFolder(folder, name);
            if (platform::WritePngFile(file, MarkRecognised(f.picture, things))) AppendLog("识别截图已保存：" + file);
        }
    }

    const SightCause cause = LikelyCause(f, !things.empty());
    if (cause == SightCause::None) AppendLog(SelfCheckAllWell);
    else AppendLog(SelfCheckResultPrefix + CauseText(cause, f) + "。" + CauseFix(cause));
    return cause;
}

namespace {
// The causes this run has said; never destroyed, as run threads may still log at exit.
struct ToldCauses {
    std::mutex lock;
    std::set<SightCause> causes;
};
ToldCauses& Told() {
    static auto* told = new ToldCauses;
    return *told;
}
}  // namespace

void StartSightWatch() {
    {
        std::lock_guard<std::mutex> hold(Told().lock);
        // Emptied at each run's start, so each cause may be said once again in the new run.
        Told().causes.clear();
    }
    SetLongMissHandler(TellSightCauseAfterLongMiss);
}

void TellSightCauseAfterLongMiss() {
    const SightFacts f = LookAtGameWindow();
    // The first judgement assumes something was recognised, so the costlier RecogniseScreen runs
    // only when every other check has passed.
    SightCause cause = LikelyCause(f, true);
    if (cause == SightCause::None) cause = LikelyCause(f, !RecogniseScreen().empty());
    if (cause == SightCause::None) return;
    {
        std::lock_guard<std::mutex> hold(Told().lock);
        // insert fails for a cause already said in this run. Because it happens under the lock,
        // two threads that reach the same cause log it only once.
        if (!Told().causes.insert(cause).second) return;
    }
    AppendLog(LongMissLinePrefix + CauseText(cause, f) + "。" + CauseFix(cause));
}
