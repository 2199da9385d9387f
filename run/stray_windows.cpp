#include "run/stray_windows.h"

#include <algorithm>
#include <iterator>

#include "engine/engine.h"
#include "routines/daily/screen_regions.h"
#include "routines/escort/start_escort.h"

namespace {

// How a window is closed once it has been found at `at`.
struct StrayWindow {
    bool (*find)(Point& at);  // what shows while the window is open
    Point close;              // the click that closes it, from where that was found
    int closeKey = 0;         // or the key that closes it, after a click that gives the game the focus
    // Or its own close button, looked for near where the window was found; clicked only when seen.
    bool (*findClose)(Point at, Point& button) = nullptr;
    const char* leftOpenLine = nullptr;  // said once while that button cannot be seen
};

constexpr int MapKey = 0x4D;  // M

// The skill window is known by the caption over its button, as the main quest line's skill step
// knows it.
bool SkillWindow(Point& at) {
    return FindBoldTextAt14(BottomHalfRect(), "升级", false, at) || FindBoldTextAt14(BottomHalfRect(), "学习", false, at);
}
// The bag the watcher's bag gift opened, its item not yet clicked: the click opens the item's
// batch use, which the next entry closes.
bool BagWithGift(Point& at) { return FindPicture(BagItemButton, TopHalfRect(), at); }
// "全部": the tab of the story's bag or of the bag gift's batch use, closed as their own steps do.
bool BagTab(Point& at) { return FindText(TopHalfRect(), "全部", false, at); }
bool PetParadisePanel(Point& at) { return FindText(TopHalfRect(), "英雄", false, at); }
bool SceneMap(Point& at) { return FindText(TopHalfRect(), "场景地图", false, at); }
// The world map, left by a trade run whose travel came to nothing.
bool WorldMap(Point& at) { return FindText(TopHalfRect(), "世界地图", false, at); }
// A merchant's shop, left by a trade run given up or stopped.
bool MerchantShop(Point& at) { return FindText(LeftHalfRect(), "购买单价", false, at); }
// The activity panel, left by a run stopped inside a routine that had it open: it covers the
// tracker's tags, and an NPC dialog opened later lies over its entries.
bool ActivityPanel(Point& at) { return FindText(TopHalfRect(), "活跃度", false, at); }

// Nothing tells where the shop's close button lies, and its buy and sell buttons may lie anywhere:
// a click at a guessed place may sell the run's goods or spend its money. Only the button's own
// "X" is clicked, looked for along the window's top: in the band from 100 px left of the price
// list's caption to the window's right edge, and from 100 px above the caption to 10 px above it.
constexpr int ShopBandLeft = 100;
constexpr int ShopBandTop = 100;
constexpr int ShopBandBottom = 10;
bool ShopCloseButton(Point caption, Point& button) {
    const Rect game = GameRect.get();
    const int32_t left = std::max(2, caption.x - ShopBandLeft);
    const int32_t top = std::max(2, caption.y - ShopBandTop);
    const Rect band{left, top, game.w - 2 - left, caption.y - ShopBandBottom - top};
    if (band.w <= 0 || band.h <= 0) return false;  // an empty area would be the whole window
    return FindText(band, "X", false, button);
}

// Those that lie over the panels come first.
const StrayWindow StrayWindows[] = {
    {SkillWindow, {94, -426}},
    {BagWithGift, {0, 0}},
    {BagTab, {350, -25}},
    {PetParadisePanel, {581, -25}},
    {SceneMap, {653, -26}},
    {WorldMap, {}, MapKey},
    {MerchantShop, {}, 0, ShopCloseButton, "未发现货铺关闭按钮 货铺界面未关闭"},
    {ActivityPanel, {687, -26}},
};
constexpr size_t StrayWindowCount = std::size(StrayWindows);
static_assert(StrayWindowCount <= StrayWindowNotes{}.leftOpenSaid.size());

// Each round closes whatever shows, each window once; a window under another shows only once
// that one is gone, and a lost click leaves its window for the next round.
constexpr int Rounds = 4;
constexpr int CloseWaitMs = 500;

// True when a click or key went to close the window.
bool Close(const StrayWindow& w, Point at, StrayWindowNotes& notes, size_t k) {
    if (w.closeKey != 0) {
        ClickAt(MakePoint(80, 30), 100, 0, 0);
        GameInput.KeyPress(GameWindow.load(), w.closeKey);
        return true;
    }
    if (!w.findClose) {
        ClickAt(at, 100, w.close.x, w.close.y);
        return true;
    }
    Point button;
    if (w.findClose(at, button)) {
        ClickAt(button, 100, 0, 0);
        return true;
    }
    if (!notes.leftOpenSaid.test(k)) AppendLog(w.leftOpenLine + MissPicture());
    notes.leftOpenSaid.set(k);
    return false;
}

}  // namespace

void CloseStrayWindows(StrayWindowNotes& notes) {
    for (int round = 0; round < Rounds; ++round) {
        bool closedAny = false;
        for (size_t k = 0; k < StrayWindowCount; ++k) {
            const StrayWindow& w = StrayWindows[k];
            Point at;
            if (!w.find(at)) {
                notes.leftOpenSaid.reset(k);  // gone: left open again later, it is said again
                continue;
            }
            if (!Close(w, at, notes, k)) continue;
            Delay(CloseWaitMs);
            closedAny = true;
        }
        if (!closedAny) return;
    }
}
