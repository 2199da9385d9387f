/*
 * Keeps the panel hooks in one shared holder and reads a copy of them at each use. The caption
 * guard shows its busy text when it is built and its idle text when it is destroyed, both through
 * that copy.
 */
#include "routines/events/special_runs.h"

#include "engine/shared.h"
#include "routines/events/special_controls.h"

namespace {

Shared<SpecialRunControls>& Controls() {
    static auto* controls = new Shared<SpecialRunControls>;
    return *controls;
}

void ShowCaption(const char* button, const char* caption) {
    // Works on a copy of the hooks; while setCaption is unset, no caption is shown.
    const SpecialRunControls controls = Controls().get();
    if (controls.setCaption) controls.setCaption(button, caption);
}

}  // namespace

void SetSpecialRunControls(SpecialRunControls controls) { Controls().set(std::move(controls)); }

ButtonCaptionWhileRunning::ButtonCaptionWhileRunning(const char* button, const char* busy, const char* idle)
    : button_(button), idle_(idle) {
    ShowCaption(button, busy);
}

ButtonCaptionWhileRunning::~ButtonCaptionWhileRunning() { ShowCaption(button_, idle_); }

int ShoutIntervalSeconds() {
    const SpecialRunControls controls = Controls().get();
    return controls.shoutIntervalSeconds ? controls.shoutIntervalSeconds() : 30;
}
