// The activity log: the time-stamped lines every routine writes, held here and shown by a
// listener (the control window's list box, the demo's console).
#pragma once

#include <functional>
#include <string>
#include <vector>

// Adds "[" + hour + ":" + minute + "]" + text, dropping a text identical to the previous call's
// and clearing the lines on every 100th call. Safe from any thread.
void AppendLog(const std::string& text);
// Adds the time-stamped line without those rules: no duplicate check, no counting.
void AppendLogDirect(const std::string& text);
// Adds a line exactly as given, without time stamp or rules.
void AppendLogLineDirect(const std::string& line);
// Removes every line; the call counter and the last text stay.
void ClearActivityLog();

// "[9:5]" for 9:05 local time: no leading zeros.
std::string LogTimeStamp();
std::vector<std::string> ActivityLogLines();

// What the listener is told, in the order it happened. It is called with the log's lock held,
// so it must not wait for another thread that may log (post to a window, do not send).
enum class LogChange { Cleared, LineAdded };
using ActivityLogListener = std::function<void(LogChange change, const std::string& line)>;
// `linesThere`, when given, is told of the lines already in the log under the same lock, so that
// a list connected late can show them in order before any later line.
void SetActivityLogListener(ActivityLogListener listener,
                            const std::function<void(const std::vector<std::string>& lines)>& linesThere = nullptr);

// Back to the state at program start: no lines, counter 0, no last text, no listener.
void ResetActivityLog();
