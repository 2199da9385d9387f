// The check groups of wine_threads_test.
#pragma once

namespace threadstest {

void CheckTime();
void CheckThreads();
void CheckEvents();

}  // namespace threadstest
