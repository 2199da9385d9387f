// wine_windows_test: the window tree, window control, messages, the desktop services and the
// picture files of the real Win32 backend, on real windows.
#include "support/check.h"
#include "windows/checks.h"

int main() {
    windowstest::CheckWindowTree();
    windowstest::CheckWindowControl();
    windowstest::CheckMessages();
    windowstest::CheckInputState();
    windowstest::CheckDesktopServices();
    windowstest::CheckPictureFiles();
    return winetest::Summary();
}
