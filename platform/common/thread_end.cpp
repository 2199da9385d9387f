#include <utility>
#include <vector>

#include "platform/per_thread.h"

namespace platform {

namespace {
// The actions of the body running on this thread, kept on that body's own stack.
thread_local std::vector<std::function<void()>>* endActions = nullptr;
}  // namespace

void AtThreadEnd(std::function<void()> action) {
    if (endActions) endActions->push_back(std::move(action));
}

void RunThreadBody(const std::function<void()>& body) {
    struct EndActions {
        std::vector<std::function<void()>> actions;
        EndActions() { endActions = &actions; }
        ~EndActions() {
            // An action may add another (a destructor that uses a per-thread object of its own).
            while (!actions.empty()) {
                std::function<void()> action = std::move(actions.back());
                actions.pop_back();
                action();
            }
            endActions = nullptr;
        }
    } ends;
    body();
}

}  // namespace platform
