/*
 * Scans INI text line by line for a key inside a named section and returns the value of the first
 * match.
 */
#include "app/core/ini_text.h"

#include <cctype>

namespace {

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
    return text;
}

bool SameNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

}  // namespace

std::string IniValue(std::string_view text, std::string_view section, std::string_view key) {
    bool inSection = false;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = Trimmed(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        // Lines starting with ';' are comments.
        if (line.empty() || line.front() == ';') continue;
        if (line.front() == '[') {
            const size_t close = line.find(']');
            // A header with no ']' ends the current section without starting one, so keys after it
            // are not found.
            inSection = close != std::string_view::npos && SameNoCase(Trimmed(line.substr(1, close - 1)), section);
            continue;
        }
        const size_t equals = line.find('=');
        // Lines without '=' are skipped. When a key repeats in the section, the first occurrence
        // wins.
        if (inSection && equals != std::string_view::npos && SameNoCase(Trimmed(line.substr(0, equals)), key))
            return std::string(Trimmed(line.substr(equals + 1)));
    }
    return {};
}
