#include "app/core/settings_file.h"

#include <algorithm>
#include <vector>

#include "app/core/instance.h"
#include "app/core/log_file.h"
#include "engine/activity_log.h"
#include "platform/platform.h"
#include "run/controls.h"

namespace {

constexpr const char* RememberBox = "选择框_记忆配置";

bool Stored(ControlKind kind) {
    return kind == ControlKind::CheckBox || kind == ControlKind::RadioButton || kind == ControlKind::EditBox;
}

std::string Trim(const std::string& text) {
    size_t begin = text.find_first_not_of(" \t");
    if (begin == std::string::npos) return std::string();
    size_t end = text.find_last_not_of(" \t");
    return text.substr(begin, end - begin + 1);
}

// Well-formed UTF-8 without control characters: anything else did not come from an edit box.
bool PlainText(const std::string& text) {
    for (size_t i = 0; i < text.size();) {
        const auto lead = uint8_t(text[i]);
        size_t extra = 0;
        if (lead < 0x20 || lead == 0x7F) return false;
        if (lead >= 0x80) {
            if (lead >= 0xC2 && lead <= 0xDF) extra = 1;
            else if (lead >= 0xE0 && lead <= 0xEF) extra = 2;
            else if (lead >= 0xF0 && lead <= 0xF4) extra = 3;
            else return false;
        }
        if (i + extra >= text.size() && extra > 0) return false;
        for (size_t k = 1; k <= extra; ++k)
            if ((uint8_t(text[i + k]) & 0xC0) != 0x80) return false;
        i += extra + 1;
    }
    return true;
}

struct SettingsLine {
    int number;  // 1-based, for the log line
    std::string key;
    std::string value;
};

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

// One control's value from the file; false when it does not fit the control.
bool ApplyValue(const std::string& key, const std::string& value) {
    const ControlState state = ControlStateOf(key);
    if (!HasControl(key) || !Stored(state.kind)) return false;
    if (state.kind == ControlKind::EditBox) {
        if (value.size() > SettingsTextLimit || !PlainText(value)) return false;
        SetControlText(key, value);
        return true;
    }
    if (value != "0" && value != "1") return false;
    // A cleared radio button is implied by its group's selected one; setting it would leave
    // the group without a selection.
    if (state.kind == ControlKind::RadioButton && value == "0") return true;
    SetTicked(key, value == "1");
    return true;
}

void LogSkipped(const std::vector<int>& skipped, const std::string& source) {
    if (skipped.empty()) return;
    std::string numbers;
    for (size_t i = 0; i < skipped.size() && i < 5; ++i) numbers += (i ? "," : "") + std::to_string(skipped[i]);
    if (skipped.size() > 5) numbers += ",...";
    AppendLog("配置文件" + source + "有" + std::to_string(skipped.size()) + "行无法识别,已跳过(第" + numbers + "行)");
}

bool WriteSettings(const std::string& path, const std::string& text) {
    const std::string temporary = path + ".new";
    // Written aside and renamed, so a failed write never leaves half a file behind.
    if (!platform::WriteFileBytes(temporary, {reinterpret_cast<const uint8_t*>(text.data()), text.size()})) {
        platform::DeleteFile(temporary);
        return false;
    }
    if (platform::MoveFileReplacing(temporary, path)) return true;
    platform::DeleteFile(temporary);
    return false;
}

// Whether SaveSettings can write the file in the program's folder: the file, when there, opens for
// writing, and a file beside it can be made (and is removed again). Nothing is changed.
bool ProgramFolderTakesSettings() {
    const std::string path = SettingsFile();
    if (platform::FileExists(path) && !platform::AppendFileBytes(path, {})) return false;
    const std::string probe = path + ".new";
    const bool written = platform::WriteFileBytes(probe, {});
    platform::DeleteFile(probe);
    return written;
}

std::string FolderOf(const std::string& path, const std::string& fallbackFolder) {
    return path == FallbackSettingsFile() ? fallbackFolder : platform::ProgramFolder();
}

}  // namespace

// Each running copy keeps its own file; the first one's name is the plain one.
std::string SettingsFile() {
    return platform::PathInFolder(platform::ProgramFolder(), NameForThisCopy(SettingsFileName));
}

std::string FallbackSettingsFile() {
    return platform::PathInFolder(platform::UserAppDataFolder(), NameForThisCopy(SettingsFileName));
}

std::string SettingsText() {
    std::string text = "[" + std::string(SettingsSection) + "]\r\n";
    if (!IsTicked(RememberBox)) return text + RememberBox + "=0\r\n";
    for (const std::string& name : ControlNames()) {
        const ControlState state = ControlStateOf(name);
        if (!Stored(state.kind)) continue;
        std::string value = state.kind == ControlKind::EditBox ? state.text : (state.ticked ? "1" : "0");
        for (char& c : value)
            if (c == '\r' || c == '\n') c = ' ';
        text += name + "=" + value + "\r\n";
    }
    return text;
}

void ApplySettingsText(const std::string& text, const std::string& source) {
    std::vector<std::string> lines = Lines(text);
    if (!lines.empty() && lines[0].rfind("\xEF\xBB\xBF", 0) == 0) lines[0].erase(0, 3);
    std::vector<SettingsLine> entries;
    std::vector<int> skipped;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string line = Trim(lines[i]);
        if (line.empty() || line[0] == ';' || line[0] == '#') continue;
        if (line.front() == '[' && line.back() == ']') continue;
        const size_t equals = line.find('=');
        if (equals == std::string::npos) skipped.push_back(int(i + 1));
        else entries.push_back({int(i + 1), Trim(line.substr(0, equals)), Trim(line.substr(equals + 1))});
    }
    // With "记忆配置" cleared on close, only that box is taken back.
    bool remember = true;
    for (const SettingsLine& entry : entries)
        if (entry.key == RememberBox && entry.value == "0") remember = false;
    for (const SettingsLine& entry : entries) {
        if (!remember && entry.key != RememberBox) continue;
        if (!ApplyValue(entry.key, entry.value)) skipped.push_back(entry.number);
    }
    std::sort(skipped.begin(), skipped.end());
    LogSkipped(skipped, source);
}

void LoadSettings() {
    // Read from where SaveSettings writes: an old file left in a program folder that can no
    // longer be written would otherwise bring back the same settings at every start.
    std::string path = SettingsFile();
    if (platform::FileExists(FallbackSettingsFile()) && (!platform::FileExists(path) || !ProgramFolderTakesSettings()))
        path = FallbackSettingsFile();
    SetLogFileFolder(FolderOf(path, platform::UserAppDataFolder()));
    if (!platform::FileExists(path)) return;
    const int64_t size = platform::FileSize(path);
    if (size > SettingsFileLimit) {
        AppendLog("配置文件" + path + "过大,未读取,使用默认设置");
        return;
    }
    std::vector<uint8_t> bytes;
    if (!platform::ReadFileBytes(path, bytes)) {
        AppendLog("配置文件" + path + "无法读取,使用默认设置");
        return;
    }
    ApplySettingsText(std::string(bytes.begin(), bytes.end()), path);
}

void SaveSettings() {
    const std::string text = SettingsText();
    if (WriteSettings(SettingsFile(), text)) return;
    const std::string fallback = FallbackSettingsFile();
    if (WriteSettings(fallback, text)) {
        AppendLog("程序目录无法写入,配置已保存到:" + fallback);
        return;
    }
    AppendLog("配置无法保存:" + SettingsFile());
}
