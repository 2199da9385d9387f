// wine_capture_test: the real Win32 capture and text pictures, through the engine's own code.
#include "capture/checks.h"
#include "support/check.h"

int main() {
    capturetest::CheckMemorySurfaces();
    capturetest::CheckTextPictures();
    capturetest::CheckWindowCaptures();
    return winetest::Summary();
}
