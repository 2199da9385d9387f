// Reading one value out of INI text held in memory, as the system's profile functions read a
// file: section and key names without letter case, blanks around names and values dropped.
#pragma once

#include <string>
#include <string_view>

// The value of `key` in `[section]`; empty when the section or the key is missing.
std::string IniValue(std::string_view text, std::string_view section, std::string_view key);
