// The update descriptor (and "QuilletUpdate.ini", read by the same INI reader): any bytes as the
// server's answer. The version reads as a number or 0, and only a web address may be opened.
#include <cctype>
#include <cmath>

#include "app/core/ini_text.h"
#include "app/core/support_link.h"
#include "app/core/update_check.h"
#include "fuzz_support.h"

namespace {

bool StartsWithNoCase(const std::string& text, const std::string& start) {
    if (text.size() < start.size()) return false;
    for (size_t i = 0; i < start.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != start[i]) return false;
    return true;
}

void CheckAddress(const std::string& address) {
    if (!IsOpenableAddress(address)) return;
    FUZZ_CHECK(StartsWithNoCase(address, "http://") || StartsWithNoCase(address, "https://"));
    for (char c : address) FUZZ_CHECK(static_cast<unsigned char>(c) >= 0x20 && c != '"');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    UpdateDescriptor descriptor;
    if (ParseUpdateDescriptor({bytes, size}, descriptor)) {
        const float version = VersionNumber(descriptor.version);
        FUZZ_CHECK(std::isfinite(version) && version >= 0);
        CheckAddress(descriptor.address);
        FUZZ_CHECK(descriptor.version.find('\n') == std::string::npos && descriptor.address.find('\n') == std::string::npos);
    } else {
        FUZZ_CHECK(descriptor.version.empty() && descriptor.address.empty());
    }
    // The start-up configuration's keys, on the same text.
    const std::string text(reinterpret_cast<const char*>(bytes), size);
    for (const char* key : {"UpdateServer", "DownloadCentre", "BrowserSearchPage"}) {
        const std::string value = IniValue(text, "Update", key);
        FUZZ_CHECK(value.find('\n') == std::string::npos);
        CheckAddress(value);
    }
    CheckAddress(IniValue(text, "Support", "Page"));
    VersionNumber(text);
    return 0;
}
