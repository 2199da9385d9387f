// The check groups of wine_capture_test.
#pragma once

namespace capturetest {

void CheckMemorySurfaces();
void CheckTextPictures();
void CheckWindowCaptures();

}  // namespace capturetest
