/*
 * Keeps the pass and fail counts that every check feeds through Record; Summary reports them once
 * and turns them into the exit code.
 */
#include "support/check.h"

#include <cstdio>

namespace winetest {

namespace {
int passedCount = 0;
int failedCount = 0;
}  // namespace

bool Record(bool passed, const char* expression, const char* file, int line, const std::string& detail) {
    if (passed) {
        ++passedCount;
        return true;
    }
    ++failedCount;
    // The detail follows " -- " only when it is not empty.
    std::printf("FAILED %s:%d: %s%s%s\n", file, line, expression, detail.empty() ? "" : " -- ", detail.c_str());
    std::fflush(stdout);
    return false;
}

int Summary() {
    std::printf("wine: %d passed, %d failed\n", passedCount, failedCount);
    std::fflush(stdout);
    return failedCount == 0 ? 0 : 1;
}

}  // namespace winetest
