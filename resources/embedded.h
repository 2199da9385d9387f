// The files of resources/, compiled into the program. Names are paths relative to resources/.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

// Empty when no such resource exists.
std::span<const uint8_t> EmbeddedResource(std::string_view name);
std::vector<std::string_view> EmbeddedResourceNames();
