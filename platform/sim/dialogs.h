// What the simulated desktop records of the dialog, shell and system services instead of doing
// them, and the answers a test sets for them. Reset with ResetDialogs between tests.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace sim {

struct MessageBoxShown {
    platform::WindowHandle owner = 0;
    std::string text;
    std::string caption;
    platform::MessageButtons buttons = platform::MessageButtons::Ok;
    int timeoutMs = 0;
    int result = 0;
};

struct ShellOpenCall {
    platform::WindowHandle owner = 0;
    std::string file;
    std::string parameters;
};

struct DialogRecords {
    std::vector<int> answers;  // results of the next message boxes, first first
    std::vector<MessageBoxShown> messageBoxes;
    std::vector<std::string> fontFiles;  // file names in the fonts folder
    std::vector<std::string> scheduledDeletions;
    int restarts = 0;
    int sleeps = 0;
    int shutdowns = 0;
    std::string programFolder;
    std::string appDataFolder;
    std::map<std::string, std::string> registry;  // key + "\\" + value -> text
    std::vector<std::string> arguments;
    std::vector<ShellOpenCall> shellOpens;
};

// Back to no records, no answers, no fonts, folders under the temporary folder.
void ResetDialogs();
// A message box with no queued answer gets its last button (Cancel, No, or OK when alone).
void QueueMessageBoxAnswer(int result);
// Folder of the fonts folder listing.
constexpr const char* SimFontsFolder = "C:\\Windows\\Fonts";
DialogRecords Dialogs();
void SetFontFiles(const std::vector<std::string>& names);
void SetProgramFolder(const std::string& folder);
void SetAppDataFolder(const std::string& folder);
void SetRegistryText(const std::string& key, const std::string& value, const std::string& text);
void SetProgramArguments(const std::vector<std::string>& arguments);

}  // namespace sim
