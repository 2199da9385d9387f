/*
 * Left clicks and double clicks on the game window at a found point plus an offset, with an
 * optional mouse delay that is put back after slow clicks. It also builds search rectangles from
 * GameRect's client size, and clicks the quest tracker. ClickQuestTrackerEntry finds the quest's
 * tag text in a 40-pixel column of the tracker. It then searches a 180×30 row next to the tag for
 * a step kind and records that kind in LastStepKind. Finally it clicks either the flying boots or
 * the route link's underline in that row.
 */
#include "engine/click_helpers.h"

#include "engine/activity_log.h"
#include "engine/game_globals.h"
#include "engine/input.h"
#include "engine/pictures.h"
#include "engine/run_control.h"
#include "engine/text_search.h"

std::atomic<bool> 选择框_无限飞{false};
Shared<std::string> LastStepKind;

namespace {

// Delays above 100 ms are for one slow click only; shorter ones stay for the clicks after.
template <class Method>
void ClickWith(Method method, Point p, int mouseDelay, int dx, int dy) {
    // The offset is added before the click, so p {100, 50} with dx 0 and dy -6 clicks {100, 44}.
    const Point target{p.x + dx, p.y + dy};
    // Zero keeps whatever delay GameInput already has, and also skips the message pumping below.
    if (mouseDelay == 0) {
        (GameInput.*method)(GameWindow.load(), target, ModifierNone);
        return;
    }
    GameInput.SetMouseDelay(mouseDelay);
    (GameInput.*method)(GameWindow.load(), target, ModifierNone);
    platform::ProcessPendingMessages();
    // Only delays above 100 are reset to the default. A delay of 100 stays in force for later
    // clicks that pass 0, while 300 is undone after this one click.
    if (mouseDelay > 100) GameInput.SetMouseDelay(BackgroundInput::DefaultDelay);
}

}  // namespace

void ClickAt(Point p, int mouseDelay, int dx, int dy) { ClickWith(&BackgroundInput::LeftClick, p, mouseDelay, dx, dy); }

void DoubleClickAt(Point p, int mouseDelay, int dx, int dy) {
    ClickWith(&BackgroundInput::LeftDoubleClick, p, mouseDelay, dx, dy);
}

void ClickAndPressZ() {
    ClickAt(MakePoint(80, 30), 100, 0, 0);
    GameInput.KeyPress(GameWindow.load(), 0x5A);
}

Rect TopHalfRect() {
    Rect g = GameRect.get();
    // Inset 2 pixels from the left and top, so an 800×600 client gives {2, 2, 798, 300}.
    return {2, 2, g.w - 2, g.h / 2};
}

Rect BottomHalfRect() {
    Rect g = GameRect.get();
    return {2, g.h / 2, g.w - 2, g.h / 2};
}

Rect RightHalfRect() {
    Rect g = GameRect.get();
    return {g.w / 2, 2, g.w / 2, g.h - 2};
}

// Anchored 230 pixels left of the client's right edge, so it follows the window's width but not
// its height.
Rect QuestTrackerRect() { return {GameRect.get().w - 230, 250, 220, 200}; }

Rect MakeRect(int32_t x, int32_t y, int32_t w, int32_t h) { return {x, y, w, h}; }

Point MakePoint(int32_t x, int32_t y) { return {x, y}; }

namespace {

// Whether the tracker's step kind counts as a new step (the boots are used only then).
bool StepChanged(const std::string& kind, const std::string& last) {
    // A gathering step counts as new only when nothing was recorded yet or the last kind was also
    // gathering. With last "击杀" and kind "采集" it is not new, while any other kind is new whenever
    // it differs from the last.
    if (kind == "采集") return last.empty() || last == "采集";
    return last.empty() || last != kind;
}

}  // namespace

bool ClickQuestTrackerEntry(const std::string& tag) {
    Rect tagColumn = QuestTrackerRect();
    // Only the narrow tag column is searched for the tag, so the same text elsewhere in the
    // tracker is not matched.
    tagColumn.w = 40;
    Rect row;  // empty: the whole game window
    Point t;
    // With no tag the main quest's "主" is looked for. If it is absent, row stays empty and the
    // later searches cover the whole game window instead of failing.
    if (tag.empty()) {
        if (FindText(tagColumn, "主", false, t)) row = {t.x - 30, t.y, 180, 30};
    } else {
        if (!FindText(tagColumn, tag, false, t)) return false;
        row = {t.x - 30, t.y, 180, 30};
        AppendLog("【" + tag + "】矩形画出完毕");
        Delay(100);
    }

    bool changed = false;
    // Kinds are tried in this order and the first one found decides. If none is found, changed
    // stays false and the route link is clicked.
    for (const char* kind : {"击杀", "找到", "采集"}) {
        Point at;
        if (!FindText(row, kind, false, at)) continue;
        changed = StepChanged(kind, LastStepKind.get());
        if (changed) LastStepKind.set(kind);
        break;
    }

    Point p;
    // Boots are used only on a new step with the check box on. If the boots picture is missing,
    // the call fails instead of falling back to the link.
    if (changed && 选择框_无限飞.load()) {
        if (!FindPicture(FlyingBootsTemplate, row, p)) return false;
        ClickAt(p, 100, 0, 0);
        return true;
    }
    if (!FindPicture(LinkUnderlineTemplate, row, p)) return false;
    // The click lands 6 pixels above the point where the underline picture was found.
    ClickAt({p.x, p.y - 6}, 100, 0, 0);
    return true;
}
