// The activity log shown in "列表框1" and kept in a file next to the settings file, so that a
// player can read in the morning what happened overnight.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/activity_log.h"

constexpr const char* LogFileName = "quillet_log.txt";
// Past this size the file becomes the previous one (one kept, ".1" appended) and a new one starts.
constexpr int64_t LogFileLimit = 1024 * 1024;

// Where the log file goes: set when the settings file's folder is known.
void SetLogFileFolder(const std::string& folder);
std::string LogFilePath();  // empty while no folder is set
std::string LogFileFolder();

// Appends one line, with the date in front, rotating the file first when it would pass the limit.
void WriteLogFileLine(const std::string& line);

// Makes the activity log show in "列表框1" (the selection follows the last line, which scrolls it
// into view), write to the log file, and tell the window's list box through `listBox` if given.
void ConnectActivityLog(ActivityLogListener listBox = nullptr);
