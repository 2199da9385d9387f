// Addresses the start-up sequence and the update check use. Each is configuration: the default
// here, or the key of the same name in section "[Update]" of "QuilletUpdate.ini" next to the
// program. The update server has no default: without one configured, no check is made.
#pragma once

#include <string>

constexpr const char* StartupConfigFileName = "QuilletUpdate.ini";
constexpr const char* StartupConfigSection = "Update";
// Larger files are no configuration of ours.
constexpr long long StartupConfigFileLimit = 64 * 1024;

// The update server's address, e.g. "https://update.example.com"; empty: no update check.
std::string UpdateServerAddress();
// The distributor's download-centre page, offered to players of the Chrome-engine browser.
std::string DownloadCentreAddress();
// The web search for "Tarnu游戏浏览器" offered when no game browser is installed.
std::string BrowserSearchPageAddress();
