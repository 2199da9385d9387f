// The control panel as the timed events read it, and the notice they both look for.
#include "engine/engine.h"
#include "routines/daily/screen_regions.h"
#include "routines/escort/start_escort.h"
#include "routines/events/timed_event_steps.h"
#include "routines/events/timed_events.h"

namespace {
// Allocated once and never freed; every call returns the same holder.
Shared<TimedEventControls>& Controls() {
    static auto* controls = new Shared<TimedEventControls>;
    return *controls;
}
}  // namespace

void SetTimedEventControls(TimedEventControls controls) { Controls().set(std::move(controls)); }

bool EventBoxTicked(const std::string& box) {
    const TimedEventControls controls = Controls().get();
    // While isTicked is unset, every box reads as unticked.
    return controls.isTicked && controls.isTicked(box);
}

int32_t EditBoxNumber(const std::string& box, int32_t unset) {
    const TimedEventControls controls = Controls().get();
    // Gives the caller's fallback when no integer hook is wired, e.g. EditBoxNumber(box, 4)
    // returns 4.
    return controls.integer ? controls.integer(box) : unset;
}

bool FindNotice(Point& at) {
    // The picture of the notice's mark is searched only when the bold title is not found.
    return FindBoldTextAt14(TopHalfRect(), "提示", false, at) || FindPicture(NoticeMarker, TopHalfRect(), at);
}

void CloseNotice(Point at) {
    // Uses the same offset from the notice as the boss fight's lookup of the close caption.
    ClickAt(OffsetPoint(at, 4, 78, 164), 100, 0, 0);
    AppendLog("关闭提示");
}
