// The check harness of the Windows end-to-end programs (Debian ships no GoogleTest for mingw):
// one line per failed check, and a summary line "wine: N passed, N failed" at the end.
#pragma once

#include <string>

namespace winetest {

// Counts the check and prints a line when it failed. Returns `passed`.
bool Record(bool passed, const char* expression, const char* file, int line, const std::string& detail);
// Prints the summary line; the program's exit code: 0 only when nothing failed.
int Summary();

}  // namespace winetest

#define CHECK(condition) ::winetest::Record(bool(condition), #condition, __FILE__, __LINE__, std::string())
// With a description of what was seen, printed on failure.
#define CHECK_SAID(condition, detail) ::winetest::Record(bool(condition), #condition, __FILE__, __LINE__, (detail))
