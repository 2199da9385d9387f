// Opening the support page's links in the game browser rather than in a browser of the system.
#pragma once

#include <string>

// The browser edition to open links with: the Chrome-engine one when the program was started
// with the single argument "/chrome", else the IE-engine one.
std::string LinkBrowserExecutable();
// True for an http or https address that can be passed as one quoted argument.
bool IsOpenableAddress(const std::string& address);
// Opens the address in the game browser; false (and nothing opened) for any other kind of
// address or when the shell fails.
bool OpenSupportLink(const std::string& address);
