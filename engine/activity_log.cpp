/*
 * Holds one process-wide list of log lines behind a mutex, reached through Log(); every public
 * function takes that lock before touching the lines, counter, last text or listener. AppendLog
 * counts the call, drops a repeat of the previous text, clears on each hundredth counted call and
 * adds the stamped line, while the direct variants only add. AddLocked and ClearLocked tell the
 * listener of each change under the same lock, so it hears them in the order they happened.
 */
#include "engine/activity_log.h"

#include <mutex>

#include "platform/platform.h"

namespace {

struct ActivityLog {
    std::mutex lock;
    std::vector<std::string> lines;
    long long calls = 0;
    std::string lastText;
    ActivityLogListener listener;
};

ActivityLog& Log() {
    static auto* log = new ActivityLog;  // never destroyed: threads may still log at exit
    return *log;
}

void AddLocked(ActivityLog& log, const std::string& line) {
    log.lines.push_back(line);
    if (log.listener) log.listener(LogChange::LineAdded, line);
}

void ClearLocked(ActivityLog& log) {
    log.lines.clear();
    if (log.listener) log.listener(LogChange::Cleared, std::string());
}

}  // namespace

std::string LogTimeStamp() {
    platform::LocalTime now = platform::LocalNow();
    return "[" + std::to_string(now.hour) + ":" + std::to_string(now.minute) + "]";
}

void AppendLog(const std::string& text) {
    ActivityLog& log = Log();
    std::lock_guard<std::mutex> hold(log.lock);
    log.calls += 1;
    if (text == log.lastText) return;  // the counter has still advanced
    // Only a new text can clear: when call 100 brings a fresh text the list is emptied and that
    // text becomes its single line, while a repeat on call 100 skips the clear.
    if (log.calls % 100 == 0) ClearLocked(log);
    log.lastText = text;
    AddLocked(log, LogTimeStamp() + text);
}

void AppendLogDirect(const std::string& text) { AppendLogLineDirect(LogTimeStamp() + text); }

void AppendLogLineDirect(const std::string& line) {
    ActivityLog& log = Log();
    std::lock_guard<std::mutex> hold(log.lock);
    AddLocked(log, line);
}

void ClearActivityLog() {
    ActivityLog& log = Log();
    std::lock_guard<std::mutex> hold(log.lock);
    ClearLocked(log);
}

std::vector<std::string> ActivityLogLines() {
    ActivityLog& log = Log();
    std::lock_guard<std::mutex> hold(log.lock);
    return log.lines;
}

void SetActivityLogListener(ActivityLogListener listener,
                            const std::function<void(const std::vector<std::string>& lines)>& linesThere) {
    ActivityLog& log = Log();
    std::lock_guard<std::mutex> hold(log.lock);
    // Runs under the lock and before the listener is swapped, so no line falls between the lines
    // shown here and the first change the new listener is told.
    if (linesThere) linesThere(log.lines);
    log.listener = std::move(listener);
}

void ResetActivityLog() {
    ActivityLog& log = Log();
    std::lock_guard<std::mutex> hold(log.lock);
    log.lines.clear();
    log.calls = 0;
    log.lastText.clear();
    log.listener = nullptr;
}
