#include "app/core/update_check.h"

#include <charconv>
#include <vector>

#include "app/core/ini_text.h"
#include "app/core/startup_config.h"
#include "app/core/support_link.h"
#include "engine/activity_log.h"
#include "gamewindow/window_globals.h"
#include "platform/platform.h"

namespace {

constexpr const char* OfferCaption = "提示标题Tarnu";

// Text is what the descriptor is made of; other control bytes mean some other answer.
bool LooksLikeText(std::span<const uint8_t> bytes) {
    for (uint8_t b : bytes)
        if ((b < 0x20 && b != '\t' && b != '\r' && b != '\n') || b == 0x7F) return false;
    return true;
}

std::string OfferText(const std::string& remoteVersion) {
    return "您正在使用的版本为：[" + std::string(LocalVersion) + "]，检测到有新版本：[" + remoteVersion +
           "]，要前去下载新版本吗？";
}

// The Chrome-engine browser starts the program with the single argument "/chrome".
bool StartedByChromeBrowser() {
    const std::vector<std::string> arguments = platform::ProgramArguments();
    return arguments.size() == 1 && arguments[0] == "/chrome";
}

}  // namespace

bool ParseUpdateDescriptor(std::span<const uint8_t> bytes, UpdateDescriptor& out) {
    out = {};
    if (bytes.empty() || bytes.size() > UpdateDescriptorLimit || !LooksLikeText(bytes)) return false;
    const std::string text(bytes.begin(), bytes.end());
    out.version = IniValue(text, "Assist", "Velmora.executever");
    out.address = IniValue(text, "Assist", "Velmora.executeurl");
    return true;
}

float VersionNumber(const std::string& text) {
    size_t dots = 0;
    for (char c : text) {
        if (c == '.') dots += 1;
        else if (c < '0' || c > '9') return 0;
    }
    if (text.empty() || dots > 1 || text.front() == '.' || text.back() == '.') return 0;
    float value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() ? value : 0;
}

void UpdateCheck() {
    const std::string server = UpdateServerAddress();
    if (server.empty()) {
        AppendLog(NoUpdateServerLine);
        return;
    }
    std::vector<uint8_t> answer;
    std::string base = server;
    while (!base.empty() && base.back() == '/') base.pop_back();
    // No answer, an empty one or one over the limit: no update, as when the server is down.
    if (!platform::HttpGet(base + UpdateDescriptorPath, UpdateDescriptorLimit, answer) || answer.empty()) return;
    UpdateDescriptor descriptor;
    if (!ParseUpdateDescriptor(answer, descriptor)) {
        AppendLog("更新信息无法识别,已忽略");
        return;
    }
    if (!(VersionNumber(LocalVersion) < VersionNumber(descriptor.version))) return;

    const platform::WindowHandle owner = ControlWindow.load();
    if (platform::ShowMessageBox(owner, OfferText(descriptor.version), OfferCaption, platform::MessageButtons::OkCancel,
                                 0) != platform::MessageResultOk)
        return;
    const std::string page = StartedByChromeBrowser() ? DownloadCentreAddress() : descriptor.address;
    // A forged descriptor must not make the program run anything but a web page.
    if (!IsOpenableAddress(page)) {
        AppendLog("更新下载地址不是网页地址,已拒绝打开:" + page);
        return;
    }
    platform::ShellOpen(owner, page, "");
    platform::SleepMs(UpdateEndDelayMs);
    platform::EndProgram();
}
