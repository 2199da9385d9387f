// wine_threads_test: local and monotonic time, sleeping, threads and events of the real Win32
// backend.
#include "support/check.h"
#include "threads/checks.h"

int main() {
    threadstest::CheckTime();
    threadstest::CheckThreads();
    threadstest::CheckEvents();
    return winetest::Summary();
}
