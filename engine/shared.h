// A value shared between threads behind its own lock: the rectangles and texts that several
// threads read and write (integers and flags are std::atomic instead).
#pragma once

#include <mutex>

template <class T>
class Shared {
public:
    Shared() = default;
    explicit Shared(T value) : value_(std::move(value)) {}
    T get() const {
        std::lock_guard<std::mutex> hold(lock_);
        return value_;
    }
    void set(T value) {
        std::lock_guard<std::mutex> hold(lock_);
        value_ = std::move(value);
    }

private:
    mutable std::mutex lock_;
    T value_{};
};
