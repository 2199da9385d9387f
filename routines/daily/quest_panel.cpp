#include "routines/daily/quest_panel.h"

#include "engine/engine.h"
#include "routines/daily/screen_regions.h"

namespace {

constexpr int PanelAttempts = 5;
constexpr int TrackerLooks = 4;
constexpr int ScrollToTopClicks = 8;
constexpr int ScrollDownClicks = 2;

// The panel's close button, from the "活跃度" caption.
void ClosePanel(Point anchor) { ClickAt(anchor, 100, 687, -26); }

// The tracker's scroll arrows; the down arrow is 155 px below the up arrow.
void ScrollTracker(int y, int clicks) {
    for (int k = 0; k < clicks; ++k) ClickAt(PointFromRight(18, y), 100, 0, 0);
}

}  // namespace

Point OpenActivityPanel(const std::string& tabText) {
    Point anchor;
    for (int attempt = 0; attempt < PanelAttempts; ++attempt) {
        ClickAt(PointFromRight(228, 27), 100, 0, 0);  // the activity icon of the top bar
        Delay(600);
        if (!FindText(TopHalfRect(), "活跃度", false, anchor)) continue;
        Point tab;
        if (FindText(TopHalfRect(), tabText, false, tab)) {
            ClickAt(tab, 100, 0, 0);
            Delay(1000);
            break;
        }
    }
    return anchor;
}

bool StartPanelQuest(Point anchor, const std::string& entryName, const std::string& limitText,
                     TextSearch entrySearch) {
    Point e;
    bool open = entrySearch(RectAt(anchor, 200, 380), entryName, false, e);
    if (open) {
        // The progress cell reads "done/limit": the limit text shows exactly when the count is full.
        Point limit;
        open = !FindText(MakeRect(e.x + 125, e.y - 15, 70, 30), limitText, false, limit);
    }
    if (open) DoubleClickAt(e, 100, 254, 0);  // the go button accepts the quest and sets off
    ClosePanel(anchor);
    return open;
}

void ScrollTrackerToTop() { ScrollTracker(276, ScrollToTopClicks); }

bool FindTrackerQuest(const std::string& key, bool restoreScroll) {
    ScrollTrackerToTop();
    const Rect tagColumn{PointFromRight(230, 0).x, 250, 40, 150};
    for (int look = 0; look < TrackerLooks; ++look) {
        Point at;
        if (FindText(tagColumn, key, false, at)) {
            ClickQuestTrackerEntry(key);
            return true;
        }
        ScrollTracker(431, ScrollDownClicks);
    }
    if (restoreScroll) ScrollTracker(276, ScrollToTopClicks);
    return false;
}

void PressDialogButton() {
    for (const PictureTemplate& corner : ButtonCornerTemplates) {
        Point at;
        if (!FindPicture(corner, BottomRightQuarterRect(), at)) continue;
        ClickAt(at, 100, 0, 0);
        return;
    }
}
