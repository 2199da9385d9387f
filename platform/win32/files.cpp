// Files: UTF-8 paths converted to UTF-16 for the wide Win32 file functions.
#include <windows.h>

#include <algorithm>

#include "platform/platform.h"
#include "platform/win32/utf16.h"

namespace platform {

// CREATE_ALWAYS creates a new file or empties an existing one, and share mode 0 keeps others out
// while it is open. Writing in pieces of at most 1 GiB keeps each count within a DWORD. Empty
// bytes leave an empty file and give true.
bool WriteFileBytes(const std::string& path, std::span<const uint8_t> bytes) {
    if (path.empty()) return false;
    const std::wstring widePath = win32::Widen(path);
    HANDLE file = CreateFileW(widePath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    bool ok = true;
    size_t written = 0;
    while (ok && written < bytes.size()) {
        const DWORD chunk = DWORD(std::min<size_t>(bytes.size() - written, 1u << 30));
        DWORD done = 0;
        ok = WriteFile(file, bytes.data() + written, chunk, &done, nullptr) && done == chunk;
        written += done;
    }
    // A failed close also counts as failure.
    if (!CloseHandle(file)) ok = false;
    return ok;
}

std::string TempFolder() {
    wchar_t buffer[MAX_PATH + 2];
    // GetTempPathW returns the length without its null, or the size it would need when the buffer
    // is too small. So 0, or anything above MAX_PATH + 1, falls back to ".".
    const DWORD length = GetTempPathW(MAX_PATH + 1, buffer);
    if (length == 0 || length > MAX_PATH + 1) return ".";
    std::string path = win32::Narrow(buffer, int(length));
    while (path.size() > 3 && (path.back() == '\\' || path.back() == '/')) path.pop_back();
    return path;
}

}  // namespace platform
