// Reading, testing and deleting files on the simulated desktop: the real file system of the
// machine running the tests.
#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/platform.h"

namespace platform {

namespace {
// Builds the path from the bytes as UTF-8, so non-ASCII names do not depend on the current locale.
std::filesystem::path PathOf(const std::string& utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}
}  // namespace

// `out` is cleared first, so on any false result it is left empty.
bool ReadFileBytes(const std::string& path, std::vector<uint8_t>& out) {
    out.clear();
    if (path.empty() || !FileExists(path)) return false;
    std::ifstream file(PathOf(path), std::ios::binary);
    if (!file) return false;
    // The size is found by seeking to the end; tellg returns -1 when that fails.
    file.seekg(0, std::ios::end);
    const std::streamoff size = file.tellg();
    if (size < 0) return false;
    file.seekg(0, std::ios::beg);
    out.resize(size_t(size));
    file.read(reinterpret_cast<char*>(out.data()), size);
    // A short or failed read discards the partial bytes.
    if (!file) {
        out.clear();
        return false;
    }
    return true;
}

bool DeleteFile(const std::string& path) {
    std::error_code error;
    // Only regular files are removed; the error_code overload makes a failure return false instead
    // of throwing.
    return !path.empty() && FileExists(path) && std::filesystem::remove(PathOf(path), error);
}

bool FileExists(const std::string& path) {
    std::error_code error;
    return !path.empty() && std::filesystem::is_regular_file(PathOf(path), error);
}

}  // namespace platform
