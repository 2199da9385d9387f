// Folders: UTF-8 paths converted to UTF-16 for the wide Win32 functions.
#include <windows.h>

#include "platform/platform.h"
#include "platform/win32/utf16.h"

namespace platform {

namespace {

bool IsFolder(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

// Converts slashes to backslashes and drops trailing backslashes, and returns true if the folder
// already exists. Otherwise the missing folders above are made first, through recursion. Example:
// "C:\a\b" with neither present calls itself for "C:\a", where the parent index 2 follows ':', so
// "C:\a" is created directly, and then "C:\a\b".
bool CreateFolder(const std::string& path) {
    if (path.empty()) return false;
    std::wstring wide = win32::Widen(path);
    for (wchar_t& c : wide)
        if (c == L'/') c = L'\\';
    while (wide.size() > 3 && wide.back() == L'\\') wide.pop_back();
    if (IsFolder(wide)) return true;
    // The folders above first, from the outermost one that is missing.
    const size_t parent = wide.find_last_of(L'\\');
    // parent > 0 skips a path that starts with its only backslash, and the ':' test stops at a
    // drive root such as "C:".
    if (parent != std::wstring::npos && parent > 0 && wide[parent - 1] != L':') {
        const std::wstring above = wide.substr(0, parent);
        if (!IsFolder(above) && !CreateFolder(win32::Narrow(above))) return false;
    }
    // Also counts as success when the folder is there after CreateDirectoryW fails, for example if
    // it appeared meanwhile.
    return CreateDirectoryW(wide.c_str(), nullptr) || IsFolder(wide);
}

// Lists the files directly inside the folder, skipping subfolders, as bare names with 64-bit
// sizes. An empty folder path, or a failed search, gives an empty list.
std::vector<FolderFile> FilesInFolder(const std::string& folder) {
    std::vector<FolderFile> files;
    if (folder.empty()) return files;
    const std::wstring pattern = win32::Widen(folder) + L"\\*";
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(pattern.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return files;
    do {
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        const int64_t size = int64_t(uint64_t(found.nFileSizeHigh) << 32 | found.nFileSizeLow);
        files.push_back({win32::Narrow(std::wstring(found.cFileName)), size});
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return files;
}

}  // namespace platform
