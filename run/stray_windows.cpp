#include "run/stray_windows.h"

#include "engine/engine.h"
#include "routines/daily/screen_regions.h"
#include "routines/escort/start_escort.h"

namespace {

struct StrayWindow {
    bool (*find)(Point& at);  // what shows while the window is open
    Point close;              // the click that closes it, from where that was found
    int closeKey = 0;         // or the key that closes it, after a click that gives the game the focus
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

// Those that lie over the panels come first.
const StrayWindow StrayWindows[] = {
    {SkillWindow, {94, -426}}, {BagWithGift, {0, 0}}, {BagTab, {350, -25}},
    {PetParadisePanel, {581, -25}}, {SceneMap, {653, -26}}, {WorldMap, {}, MapKey}, {MerchantShop, {468, -40}},
};

// Each round closes whatever shows, each window once; a window under another shows only once
// that one is gone, and a lost click leaves its window for the next round.
constexpr int Rounds = 4;
constexpr int CloseWaitMs = 500;

}  // namespace

void CloseStrayWindows() {
    for (int round = 0; round < Rounds; ++round) {
        bool closedAny = false;
        for (const StrayWindow& w : StrayWindows) {
            Point at;
            if (!w.find(at)) continue;
            if (w.closeKey != 0) {
                ClickAt(MakePoint(80, 30), 100, 0, 0);
                GameInput.KeyPress(GameWindow.load(), w.closeKey);
            } else {
                ClickAt(at, 100, w.close.x, w.close.y);
            }
            Delay(CloseWaitMs);
            closedAny = true;
        }
        if (!closedAny) return;
    }
}
