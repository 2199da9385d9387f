/*
 * Joins the calling thread's input state with a window's thread for the lifetime of an InputJoin.
 * It also keeps, per thread, the mouse buttons and keys posted down but not yet up. NoteInputDown
 * registers, once per run, an exit routine that posts each held entry's stored up message, and
 * NoteInputUp drops an entry. Both copy the list's size into the run's inputHeldDown.
 */
#include "engine/input_join.h"

#include <algorithm>
#include <vector>

#include "engine/input.h"
#include "engine/run_control.h"
#include "platform/per_thread.h"

InputJoin::InputJoin(platform::WindowHandle window)
    : own_(platform::CurrentThreadId()), target_(platform::WindowThreadId(window)) {
    // Joins only when both thread ids are known and differ. joined_ records whether the join
    // succeeded, so the destructor undoes only a join that was actually made.
    if (own_ != 0 && target_ != 0 && own_ != target_) joined_ = platform::JoinThreadInput(own_, target_, true);
}

InputJoin::~InputJoin() {
    if (joined_) platform::JoinThreadInput(own_, target_, false);
}

namespace {
struct ModifierKeys {
    int flag;
    uint8_t keys[3];
};
// Each flag sets its generic, left and right virtual key together.
constexpr ModifierKeys ModifierTable[] = {
    {ModifierAlt, {0x12, 0xA4, 0xA5}},
    {ModifierCtrl, {0x11, 0xA2, 0xA3}},
    {ModifierShift, {0x10, 0xA0, 0xA1}},
};
}  // namespace

void SetModifierEntries(platform::KeyboardState& state, int modifiers, uint8_t value) {
    for (const ModifierKeys& m : ModifierTable)
        if (modifiers & m.flag)
            for (uint8_t key : m.keys) state[key] = value;
}

namespace {

struct HeldInputs {
    std::vector<HeldInput> list;
};
std::vector<HeldInput>& Held() { return platform::PerThread<HeldInputs>().list; }
// Records the run the exit release was registered for, so each run registers it only once.
thread_local RunThreadControl* releasesPlannedFor = nullptr;

bool Same(const HeldInput& h, platform::WindowHandle window, bool key, uint32_t id) {
    return h.window == window && h.key == key && h.id == id;
}

// Posts the releases without waiting: the thread is on its way out.
void ReleaseHeldInput() {
    std::vector<HeldInput> releases;
    // The list is swapped out first, so it is empty while the releases are posted.
    releases.swap(Held());
    releasesPlannedFor = nullptr;
    for (const HeldInput& h : releases) {
        InputJoin join(h.window);
        // An all-clear keyboard state, so no modifier reads as held while the releases arrive.
        platform::KeyboardState state{};
        platform::SetThreadKeyboardState(state);
        platform::PostWindowMessage(h.window, h.releaseMessage, h.wParam, h.lParam);
    }
}

}  // namespace

void NoteInputDown(const HeldInput& h) {
    RunThreadControl* run = CurrentRunThreadControl();
    if (!run) return;  // only run threads are stopped midway
    if (releasesPlannedFor != run) {
        Held().clear();  // left from an earlier stoppable action of this thread, released then
        AtRunThreadExit(ReleaseHeldInput);
        releasesPlannedFor = run;
    }
    // A repeated down with the same window, kind and id replaces the earlier entry, so one up
    // clears it.
    std::erase_if(Held(), [&](const HeldInput& other) { return Same(other, h.window, h.key, h.id); });
    Held().push_back(h);
    run->inputHeldDown = int(Held().size());
}

void NoteInputUp(platform::WindowHandle window, bool key, uint32_t id) {
    std::erase_if(Held(), [&](const HeldInput& h) { return Same(h, window, key, id); });
    if (RunThreadControl* run = CurrentRunThreadControl()) run->inputHeldDown = int(Held().size());
}
