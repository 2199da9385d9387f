#include "app/core/log_file.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <mutex>

#include "app/core/instance.h"
#include "engine/recognition_pictures.h"
#include "platform/platform.h"
#include "run/controls.h"

namespace {

struct LogFile {
    std::mutex lock;
    std::string folder;
    std::string path;
    int64_t size = -1;  // -1: not measured yet
};

LogFile& File() {
    static auto* file = new LogFile;
    return *file;
}

std::string DatePrefix() {
    platform::LocalTime now = platform::LocalNow();
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d ", now.year, now.month, now.day, now.hour,
                  now.minute, now.second);
    return text;
}

std::span<const uint8_t> Bytes(const std::string& text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

}  // namespace

void SetLogFileFolder(const std::string& folder) {
    LogFile& file = File();
    std::lock_guard<std::mutex> hold(file.lock);
    file.folder = folder;
    file.path = folder.empty() ? std::string() : platform::PathInFolder(folder, NameForThisCopy(LogFileName));
    file.size = -1;
    SetRecognitionPictureFolder(folder.empty() ? std::string() : platform::PathInFolder(folder, NameForThisCopy(RecognitionPictureFolderName)));
}

std::string LogFilePath() {
    LogFile& file = File();
    std::lock_guard<std::mutex> hold(file.lock);
    return file.path;
}

std::string LogFileFolder() {
    LogFile& file = File();
    std::lock_guard<std::mutex> hold(file.lock);
    return file.folder;
}

void WriteLogFileLine(const std::string& line) {
    LogFile& file = File();
    std::lock_guard<std::mutex> hold(file.lock);
    if (file.path.empty()) return;
    const std::string entry = DatePrefix() + line + "\r\n";
    if (file.size < 0) file.size = std::max<int64_t>(platform::FileSize(file.path), 0);
    if (file.size > 0 && file.size + int64_t(entry.size()) > LogFileLimit) {
        platform::MoveFileReplacing(file.path, file.path + ".1");
        file.size = std::max<int64_t>(platform::FileSize(file.path), 0);  // 0 unless the rename failed
        if (file.size > 0) platform::DeleteFile(file.path);  // never let the file grow past the limit
        file.size = std::max<int64_t>(platform::FileSize(file.path), 0);
    }
    if (platform::AppendFileBytes(file.path, Bytes(entry))) {
        file.size += int64_t(entry.size());
        return;
    }
    // The program's folder may be read-only: the log moves to the application-data folder once.
    const std::string fallback = platform::UserAppDataFolder();
    if (file.folder == fallback) return;
    file.folder = fallback;
    file.path = platform::PathInFolder(fallback, NameForThisCopy(LogFileName));
    SetRecognitionPictureFolder(platform::PathInFolder(fallback, NameForThisCopy(RecognitionPictureFolderName)));
    file.size = std::max<int64_t>(platform::FileSize(file.path), 0);
    if (platform::AppendFileBytes(file.path, Bytes(entry))) file.size += int64_t(entry.size());
}

void ConnectActivityLog(ActivityLogListener listBox) {
    // The listener runs under the log's lock, so it counts the lines itself rather than ask.
    auto lines = std::make_shared<int>(0);
    auto listener = [listBox, lines](LogChange change, const std::string& line) {
        if (change == LogChange::Cleared) {
            *lines = 0;
        } else {
            *lines += 1;
            WriteLogFileLine(line);
        }
        SetControlSelection("列表框1", *lines - 1);  // the last line, scrolled into view
        if (listBox) listBox(change, line);
    };
    // Lines logged before the list box was there (settings warnings while the panel was built,
    // start-up notes) are shown first; they are in the file already.
    SetActivityLogListener(listener, [listBox, lines](const std::vector<std::string>& there) {
        *lines = int(there.size());
        if (listBox)
            for (const std::string& line : there) listBox(LogChange::LineAdded, line);
    });
}
