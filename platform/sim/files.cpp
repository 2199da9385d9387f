// Files of the simulated desktop: the real file system of the machine running the tests.
#include <cstdlib>
#include <fstream>

#include "platform/platform.h"

namespace platform {

bool WriteFileBytes(const std::string& path, std::span<const uint8_t> bytes) {
    if (path.empty()) return false;
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) return false;
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    file.close();
    return bool(file);
}

std::string TempFolder() {
    const char* folder = std::getenv("TMPDIR");
    std::string path = folder && *folder ? folder : "/tmp";
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

}  // namespace platform
