// Start-up services of the simulated desktop. Programs are not run: a launch of an existing file
// is recorded and handed to the test's runner, which says how long the program runs. HTTP is
// real (libcurl): tests serve their answers on the loopback interface.
#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <mutex>

#include "platform/platform.h"
#include "platform/sim/sim_desktop.h"

namespace sim {

// StartProcess reads the runner back through Runner() and calls it without the lock, so a runner
// may call back into the desktop, for example to add the program's windows.
void SimDesktop::SetProcessRunner(ProcessRunner runner) {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    system_.runner = std::move(runner);
}

std::vector<SimDesktop::ProcessLaunch> SimDesktop::Launches() const {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    return system_.launches;
}

void SimDesktop::RecordLaunch(const ProcessLaunch& launch) {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    system_.launches.push_back(launch);
}

// Returns a copy, so the caller can invoke it after the lock is released.
SimDesktop::ProcessRunner SimDesktop::Runner() const {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    return system_.runner;
}

// Replaces any earlier schedule rather than adding to it. With count 2 and skipped 1, the next
// start succeeds, the two after it fail, and later starts succeed again.
void SimDesktop::FailThreadStarts(int count, int skipped) {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    system_.threadStartsToFail = count;
    system_.threadStartsBeforeFailing = skipped;
}

// Each call stands for one thread start. The skip count only runs down while failures are still
// pending, so with count 0 the skip count is never used up.
bool SimDesktop::TakeThreadStartFailure() {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    if (system_.threadStartsToFail <= 0) return false;
    if (system_.threadStartsBeforeFailing > 0) {
        system_.threadStartsBeforeFailing -= 1;
        return false;
    }
    system_.threadStartsToFail -= 1;
    return true;
}

void SimDesktop::SetDpi(int dpi) {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    system_.dpi = dpi;
}

int SimDesktop::Dpi() const {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    return system_.dpi;
}

void SimDesktop::SetDpiAwareness(WindowHandle topLevel, platform::DpiAwareness awareness) {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    system_.dpiAwareness[topLevel] = awareness;
}

// Walks up the parent chain to the top-level window, because awareness is stored per top-level
// window. The recursive mutex lets Alive and Parent lock again here. A gone window gives Unknown,
// and a top-level window with no entry gives PerMonitor.
platform::DpiAwareness SimDesktop::DpiAwareness(WindowHandle window) const {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    if (!Alive(window)) return platform::DpiAwareness::Unknown;
    WindowHandle top = window;
    while (Parent(top) != 0) top = Parent(top);
    auto it = system_.dpiAwareness.find(top);
    return it == system_.dpiAwareness.end() ? platform::DpiAwareness::PerMonitor : it->second;
}

void SimDesktop::SetOsVersion(platform::OsVersionNumber version) {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    system_.osVersion = version;
}

platform::OsVersionNumber SimDesktop::OsVersion() const {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    return system_.osVersion;
}

// Appends without checking for duplicates. Maximised only asks whether the handle is in the list.
void SimDesktop::SetMaximised(WindowHandle window) {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    system_.maximised.push_back(window);
}

bool SimDesktop::Maximised(WindowHandle window) const {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    return std::find(system_.maximised.begin(), system_.maximised.end(), window) != system_.maximised.end();
}

void SimDesktop::RecordProgramEnd() {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    system_.programEnds += 1;
}

int SimDesktop::ProgramEnds() const {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    return system_.programEnds;
}

}  // namespace sim

namespace platform {

// A missing file fails before anything is recorded. The launch is recorded before the runner is
// called, so a runner that reads Launches() already sees it. Without a runner, or with a run time
// of zero or less, nothing waits. When wait is false the call returns at once whatever the run
// time is.
bool StartProcess(const std::string& file, const std::string& parameters, bool wait) {
    if (!FileExists(file)) return false;
    sim::SimDesktop& desktop = sim::CurrentDesktop();
    const sim::SimDesktop::ProcessLaunch launch{file, parameters, wait, MonotonicMs()};
    desktop.RecordLaunch(launch);
    const sim::SimDesktop::ProcessRunner runner = desktop.Runner();
    const int runsMs = runner ? runner(launch) : 0;
    if (wait && runsMs > 0) SleepMs(runsMs);
    return true;
}

OsVersionNumber OsVersion() { return sim::CurrentDesktop().OsVersion(); }

// The window is restored from minimised and shown before it is recorded as maximised.
bool ShowWindowMaximised(WindowHandle window) {
    sim::SimDesktop& desktop = sim::CurrentDesktop();
    if (!desktop.Alive(window)) return false;
    desktop.SetMinimised(window, false);
    desktop.SetVisible(window, true);
    desktop.SetMaximised(window);
    return true;
}

namespace {

// The size limit is what makes the transfer stop, and tooLarge records that, so a too-large answer
// fails even though other checks would pass.
struct Download {
    std::vector<uint8_t>* body;
    size_t maxBytes;
    bool tooLarge = false;
};

// libcurl treats a return value other than the bytes offered as a write error and aborts. With
// maxBytes 100, 90 bytes held and a 20-byte chunk, 110 exceeds 100, so the transfer stops and
// nothing of the chunk is kept.
size_t Receive(char* data, size_t size, size_t count, void* context) {
    auto* download = static_cast<Download*>(context);
    const size_t bytes = size * count;
    if (download->body->size() + bytes > download->maxBytes) {
        download->tooLarge = true;
        return 0;  // ends the transfer
    }
    download->body->insert(download->body->end(), data, data + bytes);
    return bytes;
}

bool IsHttpAddress(const std::string& address) {
    auto lowered = address.substr(0, 8);
    std::transform(lowered.begin(), lowered.end(), lowered.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return lowered.rfind("http://", 0) == 0 || lowered.rfind("https://", 0) == 0;
}

}  // namespace

// A real request on a thread of the virtual schedule: the clock stands still while it runs.
bool HttpGet(const std::string& address, size_t maxBytes, std::vector<uint8_t>& body) {
    body.clear();
    if (!IsHttpAddress(address)) return false;
    static std::once_flag initialised;
    std::call_once(initialised, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    CURL* curl = curl_easy_init();
    if (!curl) return false;
    Download download{&body, maxBytes};
    curl_easy_setopt(curl, CURLOPT_URL, address.c_str());
    // Limits both the first request and any redirect to HTTP and HTTPS, with at most three
    // redirects followed.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 3L);
    // Stops libcurl from using signals for its timeouts, which matters because the call runs on
    // worker threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, 10000L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, 30000L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Receive);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &download);
    const CURLcode result = curl_easy_perform(curl);
    // status stays 0 when no response arrived.
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(curl);
    // Only a 200 answer that stayed within the size limit counts. On any failure the partly
    // received body is cleared, so callers never see partial data.
    const bool ok = result == CURLE_OK && status == 200 && !download.tooLarge;
    if (!ok) body.clear();
    return ok;
}

// Only counts the end on the desktop; the process keeps running.
void EndProgram() { sim::CurrentDesktop().RecordProgramEnd(); }

}  // namespace platform
