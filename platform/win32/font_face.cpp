/*
 * Makes a font name usable for GDI text. When the given string names an existing font file, that
 * file is added privately to this process and its family name is read from it; otherwise the
 * string is used as the face name. The face's charset is then looked up among the fonts GDI lists,
 * defaulting to GB2312. The destructor removes a privately added file, so that face stays
 * available only while its FontFace lives.
 */
#include "platform/win32/font_face.h"

#include <cwchar>

#include "platform/win32/font_file_name.h"
#include "platform/win32/gdi_handles.h"
#include "platform/win32/utf16.h"

namespace platform::win32 {

namespace {

bool IsFile(const std::wstring& path) {
    DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

struct CharsetSearch {
    const std::wstring* wanted;
    BYTE charset;
    bool found;
};

// Returns 0 to stop the enumeration at the first face whose name matches exactly, keeping its
// charset. Any other face returns 1, so the search goes on.
int CALLBACK TakeCharsetOfExactFace(const LOGFONTW* font, const TEXTMETRICW*, DWORD, LPARAM param) {
    auto* search = reinterpret_cast<CharsetSearch*>(param);
    if (*search->wanted != font->lfFaceName) return 1;
    search->charset = font->lfCharSet;
    search->found = true;
    return 0;
}

BYTE CharsetOfFace(const std::wstring& face) {
    CharsetSearch search{&face, BYTE(GB2312_CHARSET), false};
    // An empty name, or one too long for LOGFONTW's face field, keeps the GB2312 default without
    // enumerating.
    if (face.empty() || face.size() >= LF_FACESIZE) return search.charset;
    ScreenContext screen;
    if (!screen.get()) return search.charset;
    LOGFONTW pattern{};
    // DEFAULT_CHARSET makes the enumeration list the face once for each charset it has, and the
    // first exact match decides the charset.
    pattern.lfCharSet = DEFAULT_CHARSET;
    wcsncpy(pattern.lfFaceName, face.c_str(), LF_FACESIZE - 1);
    EnumFontFamiliesExW(screen.get(), &pattern, TakeCharsetOfExactFace, reinterpret_cast<LPARAM>(&search), 0);
    return search.charset;
}

}  // namespace

FontFace::FontFace(const std::string& face) {
    std::wstring wide = Widen(face);
    if (IsFile(wide) && AddFontResourceExW(wide.c_str(), FR_PRIVATE, nullptr) > 0) {
        addedFile_ = wide;
        name_ = FamilyNameInFontFile(wide);
    }
    // When the file could not be added, or gave no family name, the given string itself becomes
    // the face name.
    if (name_.empty()) name_ = wide;
    charset_ = CharsetOfFace(name_);
}

FontFace::~FontFace() {
    if (!addedFile_.empty()) RemoveFontResourceExW(addedFile_.c_str(), FR_PRIVATE, nullptr);
}

}  // namespace platform::win32
