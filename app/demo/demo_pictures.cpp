/*
 * Writes captures of the game window as PNG files, either once or repeatedly from a worker thread.
 * StartPeriodicPictures and StopPeriodicPictures share a PeriodicPictures: the thread captures it
 * by reference, and setting its stop event ends the thread's waiting loop. The struct must
 * therefore outlive the thread until Stop has joined it.
 */
#include "app/demo/demo_pictures.h"

#include <cstdio>
#include <filesystem>

#include "engine/capture.h"
#include "engine/game_globals.h"
#include "platform/platform.h"

std::string WriteGamePicture(const std::string& folder, const std::string& name) {
    Rect area{};
    PixelImage picture;
    if (!CaptureImage(GameWindow, area, picture)) return {};
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    const std::filesystem::path path = std::filesystem::absolute(std::filesystem::path(folder) / name, error);
    if (error || !platform::WritePngFile(path.string(), picture)) return {};
    return path.string();
}

void StartPeriodicPictures(PeriodicPictures& pictures, const std::string& folder, int seconds,
                           std::function<void(const std::string& path, int seconds)> taken) {
    if (seconds <= 0) return;
    pictures.thread = platform::StartThread([&pictures, folder, seconds, taken] {
        // Each file is named by elapsed seconds: with seconds 30 they are game-30s.png,
        // game-60s.png and so on; a failed capture skips its name.
        for (int n = 1; !pictures.stop.WaitFor(seconds * 1000); ++n) {
            const std::string path = WriteGamePicture(folder, "game-" + std::to_string(n * seconds) + "s.png");
            if (path.empty()) continue;
            std::printf("picture: %s\n", path.c_str());
            if (taken) taken(path, n * seconds);
        }
    });
}

void StopPeriodicPictures(PeriodicPictures& pictures) {
    pictures.stop.Set();
    if (pictures.thread.joinable()) pictures.thread.Join();
}
