// Folders on the simulated desktop: the real file system of the machine running the tests.
#include <filesystem>
#include <system_error>

#include "platform/platform.h"

namespace platform {

namespace {
std::filesystem::path PathOf(const std::string& utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}
}  // namespace

// Errors from creation are ignored; success is judged by whether the folder exists afterwards, so
// an existing folder gives true.
bool CreateFolder(const std::string& path) {
    if (path.empty()) return false;
    std::error_code error;
    std::filesystem::create_directories(PathOf(path), error);
    return std::filesystem::is_directory(PathOf(path), error);
}

// Lists regular files directly inside the folder, not in subfolders, in the iterator's unspecified
// order.
std::vector<FolderFile> FilesInFolder(const std::string& folder) {
    std::vector<FolderFile> files;
    std::error_code error;
    if (folder.empty()) return files;
    // An error opening or advancing the iterator ends the listing, keeping the files already
    // found.
    for (std::filesystem::directory_iterator it(PathOf(folder), error), end; !error && it != end; it.increment(error)) {
        std::error_code entryError;
        if (!it->is_regular_file(entryError)) continue;
        const std::u8string name = it->path().filename().u8string();
        const auto size = it->file_size(entryError);
        // A size that cannot be read is reported as 0 rather than skipping the file.
        files.push_back({std::string(name.begin(), name.end()), entryError ? 0 : int64_t(size)});
    }
    return files;
}

}  // namespace platform
