// Texts cross the Win32 boundary as UTF-16; everything on our side of it is UTF-8.
#pragma once

#include <string>

namespace platform::win32 {

std::wstring Widen(const std::string& utf8);
std::string Narrow(const wchar_t* utf16, int length);
inline std::string Narrow(const std::wstring& utf16) { return Narrow(utf16.data(), int(utf16.size())); }

}  // namespace platform::win32
