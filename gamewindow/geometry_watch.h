// The geometry watch, run by the control window's 500 ms timer: re-measures the browser and the
// game window, publishes GameRect, warns when the game is too small, shrinks the browser when
// the game is too large, and logs size changes.
#pragma once

#include <optional>

#include "engine/shared.h"
#include "platform/platform.h"
#include "platform/types.h"

struct GameSize {
    int32_t w = 0;
    int32_t h = 0;
    bool operator==(const GameSize&) const = default;
};
// The warning of a game window that is too small or could not be had (lost, closed, minimised).
constexpr const char* GameWindowLostLine = "XXXX[游戏窗口太小]或者[当前游戏窗口获取失败], 请重开辅助XXXX";

// The size last reported by the size-change line; 0 x 0 at the start.
extern Shared<GameSize> LastGameSize;

// Gives the window this position and size; omitted values keep the window's own. 0 and nothing
// done for something that is not a window.
int SetWindowGeometry(platform::WindowHandle window, std::optional<int> x = std::nullopt,
                      std::optional<int> y = std::nullopt, std::optional<int> width = std::nullopt,
                      std::optional<int> height = std::nullopt);

// One tick of the timer 时钟_界面相关.
void GeometryWatchTick();
