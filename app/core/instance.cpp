/*
 * Numbers the running copies through named system claims, and uses the stored number to give
 * copies after the first their own file names and title suffix.
 */
#include "app/core/instance.h"

#include "gamewindow/window_globals.h"
#include "platform/platform.h"

namespace {

// More copies than this cannot share one desktop's game windows in any sensible way.
constexpr int MostCopies = 64;

std::string InstanceClaimName(int number) { return "Quillet.Instance." + std::to_string(number); }

}  // namespace

int TakeInstanceNumber() {
    int number = 1;
    while (number < MostCopies && !platform::TakeClaim(InstanceClaimName(number))) ++number;
    InstanceNumber = number;
    return number;
}

std::string NameForThisCopy(const std::string& name) {
    const int number = InstanceNumber.load();
    if (number <= 1) return name;
    const size_t dot = name.rfind('.');
    const std::string suffix = "_" + std::to_string(number);
    // A dot at position 0 counts as no extension: ".ini" becomes ".ini_2".
    if (dot == std::string::npos || dot == 0) return name + suffix;
    return name.substr(0, dot) + suffix + name.substr(dot);
}

std::string InstanceTitleSuffix() {
    const int number = InstanceNumber.load();
    return number <= 1 ? std::string() : "-" + std::to_string(number) + "号";
}
