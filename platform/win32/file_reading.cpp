// Reading, testing and deleting files: UTF-8 paths converted to UTF-16 for the wide functions.
// platform.h comes first: <windows.h> turns DeleteFile into a macro, undone below.
#include "platform/platform.h"

#include <windows.h>

#include "platform/win32/utf16.h"

#undef DeleteFile

namespace platform {

// out is cleared first and stays empty on any failure. Files of 2 GiB or more are refused, so
// every remaining count fits in a DWORD. A read that returns zero bytes before out is full fails
// the whole call. An empty file gives true with an empty out.
bool ReadFileBytes(const std::string& path, std::vector<uint8_t>& out) {
    out.clear();
    if (path.empty()) return false;
    const std::wstring widePath = win32::Widen(path);
    HANDLE file = CreateFileW(widePath.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    LARGE_INTEGER size{};
    bool ok = GetFileSizeEx(file, &size) && size.QuadPart >= 0 && size.QuadPart < (int64_t(1) << 31);
    if (ok) out.resize(size_t(size.QuadPart));
    size_t done = 0;
    while (ok && done < out.size()) {
        DWORD got = 0;
        ok = ReadFile(file, out.data() + done, DWORD(out.size() - done), &got, nullptr) && got > 0;
        done += got;
    }
    CloseHandle(file);
    if (!ok) out.clear();
    return ok;
}

// An empty path gives false without a system call.
bool DeleteFile(const std::string& path) {
    return !path.empty() && DeleteFileW(win32::Widen(path).c_str()) != 0;
}

// True only for an existing entry that is not a folder.
bool FileExists(const std::string& path) {
    if (path.empty()) return false;
    const DWORD attributes = GetFileAttributesW(win32::Widen(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace platform
