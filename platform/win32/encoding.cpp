// GBK conversion through UTF-16 with code page 936.
#include <windows.h>

#include "platform/platform.h"
#include "platform/win32/utf16.h"

namespace platform {

namespace {
// The Windows code page used for GBK.
constexpr UINT GbkCodePage = 936;

// Strict in both directions: invalid input or a character with no equivalent gives nothing.
std::wstring ToUtf16(UINT codePage, std::string_view text) {
    // The first call only measures the result; the second fills a buffer of exactly that length.
    // Invalid input makes the first call return 0, which gives an empty string.
    const int length = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, text.data(), int(text.size()), nullptr, 0);
    if (length <= 0) return {};
    std::wstring wide(size_t(length), L'\0');
    MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, text.data(), int(text.size()), wide.data(), length);
    return wide;
}
}  // namespace

std::string GbkToUtf8(std::string_view gbk) {
    // Empty input and unconvertible input both give an empty string, so the result alone does not
    // tell them apart.
    if (gbk.empty()) return {};
    const std::wstring wide = ToUtf16(GbkCodePage, gbk);
    return wide.empty() ? std::string() : win32::Narrow(wide);
}

std::string Utf8ToGbk(std::string_view utf8) {
    if (utf8.empty()) return {};
    const std::wstring wide = ToUtf16(CP_UTF8, utf8);
    if (wide.empty()) return {};
    BOOL usedDefault = FALSE;
    // WC_NO_BEST_FIT_CHARS stops look-alike substitutions, and usedDefault reports a character GBK
    // lacks. In either case the result is empty rather than changed.
    const int size = WideCharToMultiByte(GbkCodePage, WC_NO_BEST_FIT_CHARS, wide.data(), int(wide.size()), nullptr, 0,
                                         nullptr, &usedDefault);
    if (size <= 0 || usedDefault) return {};
    std::string gbk(size_t(size), '\0');
    WideCharToMultiByte(GbkCodePage, WC_NO_BEST_FIT_CHARS, wide.data(), int(wide.size()), gbk.data(), size, nullptr,
                        &usedDefault);
    return usedDefault ? std::string() : gbk;
}

}  // namespace platform
