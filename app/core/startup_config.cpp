/*
 * Reads the start-up addresses from the INI file beside the program and falls back to built-in
 * defaults. Each getter reads and parses the file again on every call, so the getters share no
 * state and need no call order.
 */
#include "app/core/startup_config.h"

#include <vector>

#include "app/core/ini_text.h"
#include "platform/platform.h"

namespace {

// The query "Tarnu游戏浏览器", percent-encoded UTF-8.
constexpr const char* DefaultSearchPage =
    "https://www.bing.com/search?q=Tarnu%E6%B8%B8%E6%88%8F%E6%B5%8F%E8%A7%88%E5%99%A8";
constexpr const char* DefaultDownloadCentre = "https://quillet.example.com/kzzx/";

std::string Configured(const char* section, const char* key, const char* fallback) {
    const std::string path = platform::PathInFolder(platform::ProgramFolder(), StartupConfigFileName);
    std::vector<uint8_t> bytes;
    const int64_t size = platform::FileSize(path);
    // A negative size, a file larger than StartupConfigFileLimit, or a failed read all give the
    // fallback.
    if (size < 0 || size > StartupConfigFileLimit || !platform::ReadFileBytes(path, bytes)) return fallback;
    const std::string value = IniValue(std::string(bytes.begin(), bytes.end()), section, key);
    // An empty value also gives the fallback, so an empty key in the file cannot clear a default.
    return value.empty() ? fallback : value;
}

}  // namespace

std::string UpdateServerAddress() { return Configured(StartupConfigSection, "UpdateServer", ""); }
std::string DownloadCentreAddress() { return Configured(StartupConfigSection, "DownloadCentre", DefaultDownloadCentre); }
std::string BrowserSearchPageAddress() { return Configured(StartupConfigSection, "BrowserSearchPage", DefaultSearchPage); }
std::string SupportPageAddress() { return Configured("Support", "Page", ""); }
