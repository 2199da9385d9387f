/*
 * Starts an escort from its "开始护送" caption, first refreshing the escort's grade as the selected
 * radio button asks: one refresh, or up to seven in search of the mythic grade. The selection is
 * read through a reader that the settings side installs with SetEscortRadioReader. It also
 * supplies the size-14 bold text search that the escort phases use.
 */
#include "routines/escort/start_escort.h"

#include "engine/engine.h"
#include "engine/shared.h"
#include "routines/daily/screen_regions.h"

namespace {

// While no reader is set, or an empty one is, no option counts as selected and StartEscort skips
// refreshing.
Shared<RadioButtonReader> RadioReader;

bool IsSelected(const std::string& name) {
    const RadioButtonReader reader = RadioReader.get();
    return reader && reader(name);
}

constexpr int MythicTries = 7;

// Refreshes until the mythic grade shows, the items run out, or the tries are used up.
void RefreshForMythic(Point q, Point refresh) {
    for (int attempt = 0; attempt < MythicTries; ++attempt) {
        ClickAt(refresh, 100, 0, 0);
        Delay(300);
        Point found;
        // The pay-with-gold prompt ("不再显示") comes up once no refresh item is left.
        if (FindText(MakeRect(q.x, q.y - 200, 150, 100), "再显示", false, found)) {
            AppendLog("没有道具 未能刷出神话");
            return;
        }
        Delay(2500);
        if (FindText(MakeRect(q.x - 200, q.y - 100, 200, 100), "神话", false, found)) {
            AppendLog("刷神话执行完毕");
            return;
        }
    }
}

}  // namespace

bool FindBoldTextAt14(Rect area, const std::string& text, bool underlined, Point& at) {
    // A miss leaves at at {0, 0} rather than a stale position.
    at = {};
    const TextTemplate tmpl = MakeTextTemplate(text, GameFontFace, -14, true, false, underlined);
    return SearchTemplate(GameWindow.load(), tmpl, -1, area, TopDown, at);
}

void SetEscortRadioReader(RadioButtonReader isSelected) { RadioReader.set(std::move(isSelected)); }

bool StartEscort(Point q) {
    const Point refresh = OffsetPoint(q, 2, 106, 80);
    if (IsSelected("单选框_只刷一次")) {
        ClickAt(refresh, 100, 0, 0);
        AppendLog("刷新一次执行完毕");
        Delay(3000);
    } else if (IsSelected("单选框_刷出神话")) {
        RefreshForMythic(q, refresh);
    }
    Point start;
    // The caption is looked up again instead of reusing q; when it no longer shows, StartEscort
    // returns false and StartPhase tries again on a later turn.
    if (!FindBoldTextAt14(BottomHalfRect(), "开始护送", false, start)) return false;
    ClickAt(start, 100, 0, 0);
    return true;
}
