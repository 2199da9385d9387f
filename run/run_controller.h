// The start/stop button of a run, the font check before it, and the confirmation box.
#pragma once

#include <string>

#include "platform/platform.h"

constexpr const char* StartCaption = "开始挂机";
constexpr const char* StopCaption = "停止挂机";
// The caption of a confirmation box that names none.
constexpr const char* ConfirmBoxCaption = "Quillet提示";

// A message box: 0 for the first button (OK), 1 for the second (Cancel), and so on. timeoutMs <= 0
// waits for ever.
int ConfirmBox(const std::string& text, platform::MessageButtons buttons, const std::string& caption = ConfirmBoxCaption,
               platform::WindowHandle owner = 0, int timeoutMs = 0);

// False while the Microsoft YaHei font files are installed, after offering to delete them at the
// next restart (and to restart now).
bool FontCheckPasses();

// "按钮_开始挂机" clicked: starts a run when idle, stops it when running. Stopping takes effect at
// each thread's next wait; the button is ready again at once.
void StartButtonClick();
