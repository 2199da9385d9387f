// Claims between copies of the program: a named mutex per claim, kept open while held. The
// system closes the handles of a process that ends, killed or not, and the name goes with them.
#include <windows.h>

#include <map>
#include <mutex>
#include <string>

#include "platform/platform.h"
#include "platform/win32/utf16.h"

namespace platform {
namespace {

struct HeldClaims {
    std::mutex lock;
    std::map<std::string, HANDLE> handles;
};

HeldClaims& Held() {
    static auto* held = new HeldClaims;  // never destroyed: the system closes the handles at the end
    return *held;
}

// The session's namespace: copies of one player's desktop meet there.
std::wstring ObjectName(const std::string& name) { return L"Local\\" + win32::Widen(name); }

}  // namespace

bool TakeClaim(const std::string& name) {
    HeldClaims& held = Held();
    std::lock_guard<std::mutex> hold(held.lock);
    if (held.handles.count(name) != 0) return true;
    HANDLE object = CreateMutexW(nullptr, FALSE, ObjectName(name).c_str());
    if (object == nullptr) return false;  // e.g. the name belongs to an object of another kind
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        CloseHandle(object);
        return false;
    }
    held.handles[name] = object;
    return true;
}

void ReleaseClaim(const std::string& name) {
    HeldClaims& held = Held();
    std::lock_guard<std::mutex> hold(held.lock);
    auto it = held.handles.find(name);
    if (it == held.handles.end()) return;
    CloseHandle(it->second);
    held.handles.erase(it);
}

}  // namespace platform
