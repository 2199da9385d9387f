// The face a text picture is drawn in: a face name, or a font file whose first font is used.
#pragma once

#include <windows.h>

#include <string>

namespace platform::win32 {

class FontFace {
public:
    // `face` is a face name or the path of a font file; a file is added for this process only and
    // removed again when the FontFace ends.
    explicit FontFace(const std::string& face);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    const std::wstring& name() const { return name_; }
    // The character set of the first installed font of exactly this name; GB2312 when none
    // matches, since the game's captions are Chinese.
    BYTE charset() const { return charset_; }

private:
    std::wstring addedFile_;
    std::wstring name_;
    BYTE charset_ = GB2312_CHARSET;
};

}  // namespace platform::win32
