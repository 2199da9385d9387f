// The control window's controls and their events, without any window: the Windows control
// window forwards its controls' input here, the tests and the demo call these directly.
#pragma once

#include <functional>
#include <string>

// Defines every control of the table with its default state, sets the mirrored globals to match,
// wires the activity log to "列表框1" and its log file, and restores the settings file.
void CreateControlPanel();

// The player clicks the control: a check box toggles, a radio button becomes selected, a button
// runs its action; then the control's event runs. Disabled controls ignore clicks.
void ClickControl(const std::string& name);
// The player changes an edit box's content; its event runs.
void EditControlText(const std::string& name, const std::string& text);

// What a button does beyond this panel's own buttons (window search, background toggle,
// capture test): set by whoever owns it.
void SetButtonAction(const std::string& name, std::function<void()> action);

// Copies the controls' states into the globals that mirror them, and greys the seven daily
// boxes while "选择框_完成所有日常" is ticked.
void ApplyMirroredSettings();

// The window is asked to close: stops every run thread (the run's, the buttons' routines) and the
// one-click fill that runs on the UI thread, waiting up to CloseStopWaitMs for them, ends the
// other long-lived workers (EndLifelongWorkers, as long again at most), then saves the settings when
// "选择框_记忆配置" is ticked. The caller then ends the program.
constexpr int CloseStopWaitMs = 3000;
void ControlWindowCloseRequest();
