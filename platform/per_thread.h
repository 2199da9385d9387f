// Objects kept per thread. A thread_local object with a destructor is not safe in the Windows
// build: MinGW's runtime frees a thread's thread_local storage before it runs their destructors,
// which then work on freed memory (a vector among them hands a stale pointer to the heap) at
// random when a thread ends. Per-thread objects are therefore made on the heap, reached through a
// plain thread_local pointer, and deleted when the thread's body ends.
#pragma once

#include <functional>

namespace platform {

// Runs `action` on the calling thread when the body it was started with (StartThread) has ended,
// the last added first. On a thread StartThread did not make, such as the program's main thread,
// it never runs: what it would free lives as long as the program.
void AtThreadEnd(std::function<void()> action);

// Runs a thread's body, then its AtThreadEnd actions, also when the body ends by an exception.
// Each platform's StartThread runs its threads' bodies through this.
void RunThreadBody(const std::function<void()>& body);

// This thread's own T, made on first use. Each T names one per-thread object: give each use its
// own type.
template <typename T>
T& PerThread() {
    thread_local T* object = nullptr;  // a plain pointer: nothing for the runtime to destroy late
    if (!object) {
        object = new T();
        AtThreadEnd([] {
            delete object;
            object = nullptr;
        });
    }
    return *object;
}

}  // namespace platform
