/*
 * Opens the support page in the game browser. An address is accepted only if it is http or https,
 * names a host, and holds no blanks, quotes or control characters. It is then passed, quoted, to
 * the browser edition chosen by the program's arguments.
 */
#include "app/core/support_link.h"

#include <cctype>

#include "gamewindow/window_globals.h"
#include "platform/platform.h"

namespace {

bool StartsWithNoCase(const std::string& text, const std::string& prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

}  // namespace

std::string LinkBrowserExecutable() {
    const std::vector<std::string> arguments = platform::ProgramArguments();
    // Only a lone argument exactly equal to "/chrome" picks the Chrome edition; every other
    // argument list gets the IE edition's path.
    if (arguments.size() == 1 && arguments[0] == "/chrome")
        return platform::ReadUserRegistryText("SOFTWARE\\TarnuChrome", "InstallPath") + "TarnuChrome.exe";
    return platform::ReadUserRegistryText("SOFTWARE\\TarnuBrowser", "InstallPath") + "TarnuBrowser\\Tarnu.exe";
}

bool IsOpenableAddress(const std::string& address) {
    size_t hostStart = 0;
    if (StartsWithNoCase(address, "https://")) hostStart = 8;
    else if (StartsWithNoCase(address, "http://")) hostStart = 7;
    else return false;
    if (address.size() <= hostStart || address[hostStart] == '/') return false;
    // Blanks, quotes and control characters would split or break out of the quoted argument.
    for (unsigned char c : address)
        if (c <= 0x20 || c == 0x7F || c == '"') return false;
    return true;
}

bool OpenSupportLink(const std::string& address) {
    if (!IsOpenableAddress(address)) return false;
    return platform::ShellOpen(BrowserWindow.load(), LinkBrowserExecutable(), "\"" + address + "\"");
}
