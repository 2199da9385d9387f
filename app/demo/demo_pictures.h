// Pictures of the game window as the bot captures it, written as PNG files for a person to see.
#pragma once

#include <functional>
#include <string>

#include "platform/platform.h"

// Writes the picture and returns its path; empty when the capture or the file failed.
std::string WriteGamePicture(const std::string& folder, const std::string& name);

// Writes a picture every `seconds` of game time until stopped, telling `taken` each path.
struct PeriodicPictures {
    platform::Event stop;
    platform::Thread thread;
};
void StartPeriodicPictures(PeriodicPictures& pictures, const std::string& folder, int seconds,
                           std::function<void(const std::string& path, int seconds)> taken);
void StopPeriodicPictures(PeriodicPictures& pictures);
