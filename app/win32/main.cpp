// quillet.exe: process start.
#include <windows.h>
#include <shellapi.h>

#include <string>

#include "resources/embedded.h"

namespace {

std::string ProgramVersion() {
    std::span<const uint8_t> bytes = EmbeddedResource("version.txt");
    std::string version(bytes.begin(), bytes.end());
    while (!version.empty() && (version.back() == '\n' || version.back() == '\r' || version.back() == ' '))
        version.pop_back();
    return version;
}

bool HasArgument(const wchar_t* wanted) {
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!arguments) return false;
    bool found = false;
    for (int i = 1; i < count && !found; ++i) found = lstrcmpW(arguments[i], wanted) == 0;
    LocalFree(arguments);
    return found;
}

// A windowed program has no console of its own; this reaches a redirected standard output.
void WriteToStandardOutput(const std::string& text) {
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    if (!out || out == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    WriteFile(out, text.data(), DWORD(text.size()), &written, nullptr);
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    if (HasArgument(L"--version")) {
        WriteToStandardOutput("Quillet " + ProgramVersion() + "\n");
        return 0;
    }
    return 0;
}
