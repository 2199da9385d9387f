// "记忆配置": the controls' states kept in "Tarnu_kqpdn.ini" next to the program between runs of
// the program, one INI key per control, named by the control.
#pragma once

#include <string>

constexpr const char* SettingsFileName = "Tarnu_kqpdn.ini";
constexpr const char* SettingsSection = "Quillet";
// Larger files are no settings file of ours: they are left alone rather than read.
constexpr long long SettingsFileLimit = 256 * 1024;
// Longer edit texts are not taken from the file.
constexpr size_t SettingsTextLimit = 1024;

// Program folder + "Tarnu_kqpdn.ini".
std::string SettingsFile();
// The same name in the user's application-data folder, used when the program's folder cannot
// be written.
std::string FallbackSettingsFile();

// The file as INI text: every check box, radio button and edit box of the panel.
std::string SettingsText();
// Applies the INI text to the controls; lines that are not ours or hold bad values are skipped
// and named in one log line. `source` names the file in that line.
void ApplySettingsText(const std::string& text, const std::string& source);

// At the control window's creation: restores the controls from the settings file where
// SaveSettings writes it (the program's folder, or the fallback folder when the program's folder
// cannot take it or holds none). Sets the log file's folder.
void LoadSettings();
// On close: when "选择框_记忆配置" is ticked, saves every control's state; when it is cleared,
// saves only that, so that the next start keeps the defaults.
void SaveSettings();
