// Hot keys, joined thread input, the keyboard state and layout, and the mouse pointer.
#include <atomic>
#include <string>

#include "support/check.h"
#include "windows/checks.h"

namespace windowstest {

void CheckInputState() {
    HWND window = MakeTopLevel(L"Quillet input", 240, 120, 120, 80);
    HWND other = MakeTopLevel(L"Quillet input 2", 380, 120, 120, 80);
    if (!CHECK(window && other)) return;
    const platform::WindowHandle handle = HandleOf(window), otherHandle = HandleOf(other);

    // A combination belongs to one registration at a time.
    CHECK(platform::RegisterHotKey(handle, 7, MOD_CONTROL | MOD_ALT, VK_F10));
    CHECK(!platform::RegisterHotKey(otherHandle, 8, MOD_CONTROL | MOD_ALT, VK_F10));
    CHECK(platform::UnregisterHotKey(handle, 7));
    CHECK(!platform::UnregisterHotKey(handle, 7));
    CHECK(platform::RegisterHotKey(otherHandle, 8, MOD_CONTROL | MOD_ALT, VK_F10));
    CHECK(platform::UnregisterHotKey(otherHandle, 8));

    CHECK(platform::WindowThreadId(handle) == platform::CurrentThreadId());
    CHECK(platform::WindowThreadId(0) == 0);

    // Another thread with a message queue can be joined to this one's input state and parted.
    platform::Event queueReady, release;
    std::atomic<uint64_t> workerId{0};
    platform::Thread worker = platform::StartThread([&] {
        MSG message;
        PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);  // makes the thread's message queue
        workerId = platform::CurrentThreadId();
        queueReady.Set();
        release.Wait();
    });
    CHECK(queueReady.WaitFor(5000));
    CHECK(platform::JoinThreadInput(workerId, platform::CurrentThreadId(), true));
    CHECK(platform::JoinThreadInput(workerId, platform::CurrentThreadId(), false));
    CHECK(!platform::JoinThreadInput(platform::CurrentThreadId(), platform::CurrentThreadId(), true));
    CHECK(!platform::JoinThreadInput(0, platform::CurrentThreadId(), true));
    release.Set();
    worker.Join();

    // The keyboard state set is the one this thread then reads.
    platform::KeyboardState state{};
    state[VK_SHIFT] = 0x80;
    state[VK_LSHIFT] = 0x80;
    CHECK(platform::SetThreadKeyboardState(state));
    BYTE seen[256];
    CHECK(GetKeyboardState(seen) && seen[VK_SHIFT] == 0x80 && seen[VK_CONTROL] == 0);
    CHECK(GetKeyState(VK_SHIFT) < 0);
    state.fill(0);
    CHECK(platform::SetThreadKeyboardState(state));
    CHECK(GetKeyState(VK_SHIFT) >= 0);

    const uint32_t scanA = platform::ScanCodeOfVirtualKey('A'), scanB = platform::ScanCodeOfVirtualKey('B');
    CHECK_SAID(scanA != 0 && scanB != 0 && scanA != scanB, std::to_string(scanA) + " " + std::to_string(scanB));
    CHECK(platform::ScanCodeOfVirtualKey(VK_RETURN) != 0);

    for (Point at : {Point{123, 77}, Point{400, 300}}) {
        CHECK(platform::SetCursorScreenPosition(at));
        Point cursor;
        CHECK_SAID(platform::CursorScreenPosition(cursor) && cursor == at,
                   std::to_string(cursor.x) + "," + std::to_string(cursor.y));
    }

    DestroyWindow(other);
    DestroyWindow(window);
}

}  // namespace windowstest
