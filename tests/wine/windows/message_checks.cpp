// Posted and sent messages: posted ones wait for the message loop, sent ones are handled at once
// or time out when the window's thread does not answer.
#include <atomic>
#include <string>
#include <vector>

#include "support/check.h"
#include "support/test_window.h"
#include "windows/checks.h"

namespace windowstest {

namespace {

struct Received {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

bool Saw(const std::vector<Received>& received, UINT message, WPARAM wParam, LPARAM lParam) {
    for (const Received& r : received)
        if (r.message == message && r.wParam == wParam && r.lParam == lParam) return true;
    return false;
}

}  // namespace

void CheckMessages() {
    std::vector<Received> received;
    winetest::TestWindowSetup setup;
    setup.className = L"QuilletMessages";
    setup.title = L"Quillet messages";
    setup.x = 200;
    setup.y = 200;
    setup.clientWidth = 100;
    setup.clientHeight = 60;
    setup.observe = [&received](UINT message, WPARAM wParam, LPARAM lParam) {
        if (message >= WM_APP) received.push_back({message, wParam, lParam});
    };
    HWND window = winetest::CreateTestWindow(setup);
    if (!CHECK(window)) return;
    const platform::WindowHandle handle = HandleOf(window);

    // Posted: queued until the thread handles its messages; negative lParam values survive.
    CHECK(platform::PostWindowMessage(handle, WM_APP + 1, 7, -9));
    CHECK(!Saw(received, WM_APP + 1, 7, -9));
    platform::ProcessPendingMessages();
    CHECK(Saw(received, WM_APP + 1, 7, -9));

    // Sent from the window's own thread: handled before the call returns.
    CHECK(platform::SendWindowMessageTimeout(handle, WM_APP + 2, 3, 4, 1000));
    CHECK(Saw(received, WM_APP + 2, 3, 4));

    // Sent from another thread while this one does not handle messages: the send times out.
    std::atomic<int> answer{-1};
    platform::Thread sender = platform::StartThread([&] {
        answer = platform::SendWindowMessageTimeout(handle, WM_APP + 3, 1, 2, 200) ? 1 : 0;
    });
    platform::SleepMs(700);
    sender.Join();
    CHECK_SAID(answer == 0, "answer " + std::to_string(answer.load()));
    platform::ProcessPendingMessages();  // the timed-out message may still be delivered now
    received.clear();

    // The same while this thread sleeps handling its messages: answered.
    answer = -1;
    sender = platform::StartThread([&] {
        answer = platform::SendWindowMessageTimeout(handle, WM_APP + 4, 5, 6, 3000) ? 1 : 0;
    });
    const int64_t start = platform::MonotonicMs();
    while (answer < 0 && platform::MonotonicMs() - start < 5000) platform::SleepHandlingMessages(50);
    sender.Join();
    CHECK_SAID(answer == 1, "answer " + std::to_string(answer.load()));
    CHECK(Saw(received, WM_APP + 4, 5, 6));

    DestroyWindow(window);
    winetest::PumpMessagesFor(50);
    CHECK(!platform::PostWindowMessage(handle, WM_APP + 5, 0, 0));
    CHECK(!platform::SendWindowMessageTimeout(handle, WM_APP + 6, 0, 0, 100));
    CHECK(!platform::PostWindowMessage(0, WM_APP + 5, 0, 0));
}

}  // namespace windowstest
