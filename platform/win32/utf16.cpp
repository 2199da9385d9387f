/*
 * Converts text between UTF-8 and UTF-16 with the Win32 code-page calls, each in two passes: the
 * first measures the result, the second fills a buffer of exactly that size. Empty input, a null
 * pointer or text the call cannot convert all give an empty string.
 */
#include "platform/win32/utf16.h"

#include <windows.h>

namespace platform::win32 {

std::wstring Widen(const std::string& utf8) {
    if (utf8.empty()) return {};
    int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
    if (length <= 0) return {};
    std::wstring wide(size_t(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), wide.data(), length);
    return wide;
}

std::string Narrow(const wchar_t* utf16, int length) {
    if (!utf16 || length <= 0) return {};
    int size = WideCharToMultiByte(CP_UTF8, 0, utf16, length, nullptr, 0, nullptr, nullptr);
    if (size <= 0) return {};
    std::string narrow(size_t(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, utf16, length, narrow.data(), size, nullptr, nullptr);
    return narrow;
}

}  // namespace platform::win32
