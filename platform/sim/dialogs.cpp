// Dialogs, shell and system services of the simulated desktop: recorded, never done. Files are
// the real file system of the machine running the tests.
#include "platform/sim/dialogs.h"

#include <cstdio>
#include <fstream>
#include <mutex>
#include <sys/stat.h>

namespace sim {
namespace {

// Allocated once and never freed, so the mutex outlives every static destructor that might still
// show a dialog during exit.
std::mutex& RecordsLock() {
    static auto* lock = new std::mutex;
    return *lock;
}

// Same lifetime as the lock above; every function here holds RecordsLock before touching these
// records.
DialogRecords& Records() {
    static auto* records = new DialogRecords;
    return *records;
}

// "*" any run of characters, "?" one character, letters compared without case.
bool WildMatch(const char* pattern, const char* name) {
    // The pattern is used up: it matches only if the name is too.
    if (*pattern == '\0') return *name == '\0';
    // A star first tries matching nothing, then eats one name character and keeps the star.
    // Example: "*.ttf" against "a.TTF" skips "a", then ".ttf" matches ".TTF" without case.
    if (*pattern == '*') return WildMatch(pattern + 1, name) || (*name && WildMatch(pattern, name + 1));
    // Name used up while a non-star pattern character remains.
    if (*name == '\0') return false;
    // Only ASCII A to Z are folded; other bytes must be equal.
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
    if (*pattern != '?' && lower(*pattern) != lower(*name)) return false;
    return WildMatch(pattern + 1, name + 1);
}

}  // namespace

// Replaces the whole record, so the queued answers, counters, registry and folders are cleared;
// empty folders make ProgramFolder and UserAppDataFolder fall back to TempFolder.
void ResetDialogs() {
    std::lock_guard<std::mutex> hold(RecordsLock());
    Records() = DialogRecords{};
}

// Answers are consumed first in, first out, one per ShowMessageBox.
void QueueMessageBoxAnswer(int result) {
    std::lock_guard<std::mutex> hold(RecordsLock());
    Records().answers.push_back(result);
}

// Returns a copy taken under the lock, so a test can inspect it while later calls keep changing
// the records.
DialogRecords Dialogs() {
    std::lock_guard<std::mutex> hold(RecordsLock());
    return Records();
}

void SetFontFiles(const std::vector<std::string>& names) {
    std::lock_guard<std::mutex> hold(RecordsLock());
    Records().fontFiles = names;
}

void SetProgramFolder(const std::string& folder) {
    std::lock_guard<std::mutex> hold(RecordsLock());
    Records().programFolder = folder;
}

void SetAppDataFolder(const std::string& folder) {
    std::lock_guard<std::mutex> hold(RecordsLock());
    Records().appDataFolder = folder;
}

// Stored under key, a backslash, then value, the same string ReadUserRegistryText builds for its
// lookup.
void SetRegistryText(const std::string& key, const std::string& value, const std::string& text) {
    std::lock_guard<std::mutex> hold(RecordsLock());
    Records().registry[key + "\\" + value] = text;
}

void SetProgramArguments(const std::vector<std::string>& arguments) {
    std::lock_guard<std::mutex> hold(RecordsLock());
    Records().arguments = arguments;
}

}  // namespace sim

namespace platform {

// Nothing is shown; the box is recorded with its result. The default is the last button: OkCancel
// gives Cancel, YesNo gives No, any other choice gives OK.
int ShowMessageBox(WindowHandle owner, const std::string& text, const std::string& caption, MessageButtons buttons,
                   int timeoutMs) {
    std::lock_guard<std::mutex> hold(sim::RecordsLock());
    sim::DialogRecords& records = sim::Records();
    int result = buttons == MessageButtons::OkCancel ? MessageResultCancel
                 : buttons == MessageButtons::YesNo  ? MessageResultNo
                                                     : MessageResultOk;
    // A queued answer overrides the default and is removed from the queue.
    if (!records.answers.empty()) {
        result = records.answers.front();
        records.answers.erase(records.answers.begin());
    }
    records.messageBoxes.push_back({owner, text, caption, buttons, timeoutMs, result});
    return result;
}

// Example: fontFiles {"a.ttf", "b.fon"} and pattern "*.ttf" give one path, the fonts folder, a
// backslash, then "a.ttf".
std::vector<std::string> FontFilesMatching(const std::string& pattern) {
    std::lock_guard<std::mutex> hold(sim::RecordsLock());
    std::vector<std::string> found;
    for (const std::string& name : sim::Records().fontFiles)
        if (sim::WildMatch(pattern.c_str(), name.c_str())) found.push_back(std::string(sim::SimFontsFolder) + "\\" + name);
    return found;
}

// This and the system calls below only record or count the request and always report success.
bool ScheduleDeletionAtRestart(const std::string& path) {
    std::lock_guard<std::mutex> hold(sim::RecordsLock());
    sim::Records().scheduledDeletions.push_back(path);
    return true;
}

bool RestartSystemForced() {
    std::lock_guard<std::mutex> hold(sim::RecordsLock());
    sim::Records().restarts += 1;
    return true;
}

bool SleepSystem() {
    std::lock_guard<std::mutex> hold(sim::RecordsLock());
    sim::Records().sleeps += 1;
    return true;
}

bool ShutDownSystem() {
    std::lock_guard<std::mutex> hold(sim::RecordsLock());
    sim::Records().shutdowns += 1;
    return true;
}

// An empty folder means none was set, so the temporary folder stands in; UserAppDataFolder does
// the same.
std::string ProgramFolder() {
    std::lock_guard<std::mutex> hold(sim::RecordsLock());
    const std::string& folder = sim::Records().programFolder;
    return folder.empty() ? TempFolder() : folder;
}

std::string UserAppDataFolder() {
    std::lock_guard<std::mutex> hold(sim::RecordsLock());
    const std::string& folder = sim::Records().appDataFolder;
    return folder.empty() ? TempFolder() : folder;
}

// Joins with "/": ("/tmp", "x") and ("/tmp/", "x") both give "/tmp/x", and an empty folder gives
// the name alone.
std::string PathInFolder(const std::string& folder, const std::string& name) {
    if (folder.empty() || folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

// Creates the file if it is missing. Closing before the check makes a failed final flush count as
// failure.
bool AppendFileBytes(const std::string& path, std::span<const uint8_t> bytes) {
    if (path.empty()) return false;
    std::ofstream file(path, std::ios::binary | std::ios::app);
    if (!file) return false;
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    file.close();
    return bool(file);
}

// Returns -1 for an empty path, a missing entry, or anything that is not a regular file, such as a
// folder.
int64_t FileSize(const std::string& path) {
    struct stat info {};
    if (path.empty() || ::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return -1;
    return int64_t(info.st_size);
}

// Uses std::rename, which on POSIX replaces an existing destination file.
bool MoveFileReplacing(const std::string& from, const std::string& to) {
    return !from.empty() && !to.empty() && std::rename(from.c_str(), to.c_str()) == 0;
}

// A missing entry gives an empty string, indistinguishable from stored empty text.
std::string ReadUserRegistryText(const std::string& key, const std::string& value) {
    std::lock_guard<std::mutex> hold(sim::RecordsLock());
    auto found = sim::Records().registry.find(key + "\\" + value);
    return found == sim::Records().registry.end() ? std::string() : found->second;
}

std::vector<std::string> ProgramArguments() {
    std::lock_guard<std::mutex> hold(sim::RecordsLock());
    return sim::Records().arguments;
}

bool ShellOpen(WindowHandle owner, const std::string& file, const std::string& parameters) {
    std::lock_guard<std::mutex> hold(sim::RecordsLock());
    sim::Records().shellOpens.push_back({owner, file, parameters});
    return true;
}

}  // namespace platform
