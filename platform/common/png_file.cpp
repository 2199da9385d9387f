// A PNG written to a file: the backend's encoder, then the bytes.
#include "platform/platform.h"

namespace platform {

bool WritePngFile(const std::string& path, const PixelImage& picture) {
    std::vector<uint8_t> png;
    return EncodePng(picture, png) && WriteFileBytes(path, png);
}

}  // namespace platform
