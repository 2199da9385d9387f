// The family name of the first font in a TrueType or OpenType file (or collection), read from
// the file's naming table, as CreateFont knows it.
#pragma once

#include <string>

namespace platform::win32 {

// Empty when the file cannot be read or is not such a font file.
std::wstring FamilyNameInFontFile(const std::wstring& path);

}  // namespace platform::win32
