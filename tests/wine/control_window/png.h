// Writing a picture as a PNG file (stored, uncompressed deflate blocks: small code, any viewer).
#pragma once

#include <string>

#include "platform/types.h"

namespace controlwindowtest {

bool WritePng(const std::string& path, const PixelImage& picture);

}  // namespace controlwindowtest
