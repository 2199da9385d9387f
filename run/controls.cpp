/*
 * Holds every control's state in one map behind a mutex, with a list that remembers the order in
 * which names were first defined. Readers take the lock and return copies. Setters go through
 * ChangeControl, which edits under the lock, records one change per value that actually moved, and
 * calls the listener after the lock is released. DefineControl and ClearControls tell the listener
 * nothing.
 */
#include "run/controls.h"

#include <climits>
#include <map>
#include <mutex>

namespace {

struct Controls {
    std::mutex lock;
    std::map<std::string, ControlState> states;
    // Names in first-definition order; redefining a name keeps its place.
    std::vector<std::string> order;
    ControlListener listener;
};

Controls& All() {
    static auto* controls = new Controls;  // never destroyed: run threads may still read at exit
    return *controls;
}

struct Change {
    std::string name;
    ControlChange change;
};

// Applies `edit` to the named control under the lock, then tells the listener of the changes.
template <class Edit>
void ChangeControl(const std::string& name, Edit edit) {
    Controls& all = All();
    std::vector<Change> changes;
    ControlListener listener;
    {
        std::lock_guard<std::mutex> hold(all.lock);
        auto found = all.states.find(name);
        // For an unknown name, nothing is edited and the listener hears nothing.
        if (found == all.states.end()) return;
        edit(all, found->second, changes);
        // Copied under the lock, so a concurrent SetControlListener or ClearControls cannot change
        // the listener while it is being called. The calls run unlocked, so a listener may call
        // back into these functions without deadlocking on the mutex.
        listener = all.listener;
    }
    if (listener)
        for (const Change& c : changes) listener(c.name, c.change);
}

}  // namespace

void DefineControl(const std::string& name, const ControlState& state) {
    Controls& all = All();
    std::lock_guard<std::mutex> hold(all.lock);
    // Only a new name is appended, so the order list holds no duplicates.
    if (!all.states.count(name)) all.order.push_back(name);
    all.states[name] = state;
}

bool HasControl(const std::string& name) {
    Controls& all = All();
    std::lock_guard<std::mutex> hold(all.lock);
    return all.states.count(name) != 0;
}

ControlState ControlStateOf(const std::string& name) {
    Controls& all = All();
    std::lock_guard<std::mutex> hold(all.lock);
    auto found = all.states.find(name);
    // An unknown name gives the default state: a Label that is unticked, enabled and visible, with
    // empty text.
    return found == all.states.end() ? ControlState{} : found->second;
}

std::vector<std::string> ControlNames() {
    Controls& all = All();
    std::lock_guard<std::mutex> hold(all.lock);
    return all.order;
}

void ClearControls() {
    Controls& all = All();
    std::lock_guard<std::mutex> hold(all.lock);
    all.states.clear();
    all.order.clear();
    // The listener is dropped too, so it must be set again after the controls are redefined.
    all.listener = nullptr;
}

bool IsTicked(const std::string& name) { return ControlStateOf(name).ticked; }

void SetTicked(const std::string& name, bool ticked) {
    ChangeControl(name, [&](Controls& all, ControlState& state, std::vector<Change>& changes) {
        // A change is recorded only when the value differs, so setting the same tick twice tells
        // the listener once.
        if (state.ticked != ticked) changes.push_back({name, ControlChange::Ticked});
        state.ticked = ticked;
        // Unticking, or ticking a control that is not a radio button, touches no other control.
        if (!ticked || state.kind != ControlKind::RadioButton) return;
        for (auto& [other, otherState] : all.states) {
            // Only the other radio buttons with an equal radioGroup are cleared, and each is
            // reported only if it was ticked.
            if (other == name || otherState.kind != ControlKind::RadioButton || otherState.radioGroup != state.radioGroup)
                continue;
            if (otherState.ticked) changes.push_back({other, ControlChange::Ticked});
            otherState.ticked = false;
        }
    });
}

std::string ControlText(const std::string& name) { return ControlStateOf(name).text; }

void SetControlText(const std::string& name, const std::string& text) {
    ChangeControl(name, [&](Controls&, ControlState& state, std::vector<Change>& changes) {
        if (state.text != text) changes.push_back({name, ControlChange::Text});
        state.text = text;
    });
}

// For example, " -12ab" gives -12: the blank is skipped, the sign is taken, the digits 1 and 2
// give 12, and 'a' stops the loop. "abc" gives 0.
int32_t ParseControlInteger(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > INT_MAX) value = (long long)INT_MAX + 1;  // held here: the sign decides the limit
    }
    // An overflowing magnitude sits at INT_MAX + 1, so "-99999999999" ends at exactly -2147483648,
    // while a positive overflow is cut back to INT_MAX on the next line.
    if (negative) value = -value;
    if (value > INT_MAX) value = INT_MAX;
    return int32_t(value);
}

int32_t ControlInteger(const std::string& name) { return ParseControlInteger(ControlText(name)); }

bool IsControlEnabled(const std::string& name) { return ControlStateOf(name).enabled; }

void SetControlEnabled(const std::string& name, bool enabled) {
    ChangeControl(name, [&](Controls&, ControlState& state, std::vector<Change>& changes) {
        if (state.enabled != enabled) changes.push_back({name, ControlChange::Enabled});
        state.enabled = enabled;
    });
}

bool IsControlVisible(const std::string& name) { return ControlStateOf(name).visible; }

void SetControlVisible(const std::string& name, bool visible) {
    ChangeControl(name, [&](Controls&, ControlState& state, std::vector<Change>& changes) {
        if (state.visible != visible) changes.push_back({name, ControlChange::Visible});
        state.visible = visible;
    });
}

int ControlSelection(const std::string& name) { return ControlStateOf(name).selection; }

void SetControlSelection(const std::string& name, int selection) {
    ChangeControl(name, [&](Controls&, ControlState& state, std::vector<Change>& changes) {
        if (state.selection != selection) changes.push_back({name, ControlChange::Selection});
        state.selection = selection;
    });
}

void SetControlListener(ControlListener listener) {
    Controls& all = All();
    std::lock_guard<std::mutex> hold(all.lock);
    all.listener = std::move(listener);
}
