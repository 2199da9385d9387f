// GBK conversion with glibc's iconv.
#include <iconv.h>

#include <cerrno>

#include "platform/platform.h"

namespace platform {

namespace {

// The whole input or nothing: a byte sequence iconv cannot convert makes the result empty.
std::string Convert(const char* to, const char* from, std::string_view text) {
    if (text.empty()) return {};
    iconv_t converter = iconv_open(to, from);
    if (converter == iconv_t(-1)) return {};
    std::string out(text.size() * 4 + 4, '\0');
    char* in = const_cast<char*>(text.data());
    size_t inLeft = text.size();
    char* outAt = out.data();
    size_t outLeft = out.size();
    const size_t result = iconv(converter, &in, &inLeft, &outAt, &outLeft);
    // Flush any shift state; GBK and UTF-8 have none, but the call is cheap.
    const bool ok = result != size_t(-1) && inLeft == 0 && iconv(converter, nullptr, nullptr, &outAt, &outLeft) != size_t(-1);
    iconv_close(converter);
    if (!ok) return {};
    out.resize(out.size() - outLeft);
    return out;
}

}  // namespace

std::string GbkToUtf8(std::string_view gbk) { return Convert("UTF-8", "GBK", gbk); }
std::string Utf8ToGbk(std::string_view utf8) { return Convert("GBK", "UTF-8", utf8); }

}  // namespace platform
