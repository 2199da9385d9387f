// Claims between copies of the program on the simulated desktop: each claim is owned by a
// simulated process, and ending that process frees them, as the system does for a killed one.
#include <iterator>
#include <mutex>

#include "platform/platform.h"
#include "platform/sim/sim_desktop.h"

namespace sim {

void SimDesktop::SetCurrentProcess(uint64_t process) {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    claims_.currentProcess = process;
}

uint64_t SimDesktop::CurrentProcess() const {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    return claims_.currentProcess;
}

bool SimDesktop::TakeClaim(const std::string& name) {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    auto [it, added] = claims_.owners.emplace(name, claims_.currentProcess);
    return added || it->second == claims_.currentProcess;
}

void SimDesktop::ReleaseClaim(const std::string& name) {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    auto it = claims_.owners.find(name);
    if (it != claims_.owners.end() && it->second == claims_.currentProcess) claims_.owners.erase(it);
}

void SimDesktop::EndProcess(uint64_t process) {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    for (auto it = claims_.owners.begin(); it != claims_.owners.end();)
        it = it->second == process ? claims_.owners.erase(it) : std::next(it);
}

uint64_t SimDesktop::ClaimOwner(const std::string& name) const {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    auto it = claims_.owners.find(name);
    return it == claims_.owners.end() ? 0 : it->second;
}

}  // namespace sim

namespace platform {

bool TakeClaim(const std::string& name) { return sim::CurrentDesktop().TakeClaim(name); }
void ReleaseClaim(const std::string& name) { sim::CurrentDesktop().ReleaseClaim(name); }

}  // namespace platform
