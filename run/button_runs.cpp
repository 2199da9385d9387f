/*
 * Keeps one run thread per button name in a map guarded by a single mutex. Starting, checking and
 * stopping all take that mutex, so a second click cannot start another thread for a button whose
 * thread still runs.
 */
#include "run/button_runs.h"

#include <map>
#include <mutex>

#include "engine/run_control.h"

namespace {

std::mutex& Lock() {
    static auto* lock = new std::mutex;
    return *lock;
}

std::map<std::string, RunThread>& Threads() {
    static auto* threads = new std::map<std::string, RunThread>;
    return *threads;
}

}  // namespace

void RunButtonRoutine(const std::string& button, std::function<void()> routine) {
    std::lock_guard<std::mutex> hold(Lock());
    // A button's first click adds its entry to the map here.
    RunThread& thread = Threads()[button];
    if (IsRunThreadRunning(thread)) return;
    thread = StartRunThread(std::move(routine));
}

bool ButtonRoutineRunning(const std::string& button) {
    std::lock_guard<std::mutex> hold(Lock());
    auto found = Threads().find(button);
    return found != Threads().end() && IsRunThreadRunning(found->second);
}

void StopButtonRoutines() {
    std::lock_guard<std::mutex> hold(Lock());
    for (auto& [button, thread] : Threads()) StopRunThread(thread);
}
