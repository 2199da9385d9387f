// The program's command-line options beyond the browser's "/chrome".
#pragma once

#include <string>

constexpr const char* StartOption = "--start";
constexpr const char* HelpOption = "--help";
constexpr const char* VersionOption = "--version";

// The options as the message box of --help lists them.
std::string CommandLineHelpText();
bool HasProgramArgument(const std::string& option);
// After the control window's creation: with --start, the run starts with the restored settings as
// soon as the game window is found (for the system's task scheduler).
void StartFromCommandLine();
