// The states of the control window's controls, by control name. The settings live here: every
// routine reads a box at the moment its step needs it, from any thread. The control window (the
// real Win32 one, or the headless panel of the tests and the demo) keeps these states and its
// own controls in step: user input changes a state here, and a change here is told to the
// listener so that the window can show it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

enum class ControlKind { CheckBox, RadioButton, EditBox, Button, Label, GroupBox, ComboBox, ListBox, TabControl, WebView, Timer };

struct ControlState {
    ControlKind kind = ControlKind::Label;
    bool ticked = false;      // check boxes and radio buttons
    bool enabled = true;
    bool visible = true;      // shown when its tab is (hidden labels stay hidden on every tab)
    std::string text;         // the caption, or an edit box's content
    int selection = 0;        // a tab control's tab
    std::string radioGroup;   // radio buttons of one group exclude one another
};

// Adds the control, or replaces its state.
void DefineControl(const std::string& name, const ControlState& state);
bool HasControl(const std::string& name);
ControlState ControlStateOf(const std::string& name);  // a default state for unknown names
std::vector<std::string> ControlNames();              // in definition order
void ClearControls();

bool IsTicked(const std::string& name);
// Ticking a radio button clears the others of its group.
void SetTicked(const std::string& name, bool ticked);
std::string ControlText(const std::string& name);
void SetControlText(const std::string& name, const std::string& text);
// The content as an integer: leading blanks, a sign and digits; anything else after them is
// ignored, no digits gives 0, and values beyond 32 bits are held at the limit.
int32_t ControlInteger(const std::string& name);
int32_t ParseControlInteger(const std::string& text);
bool IsControlEnabled(const std::string& name);
void SetControlEnabled(const std::string& name, bool enabled);
bool IsControlVisible(const std::string& name);
void SetControlVisible(const std::string& name, bool visible);
int ControlSelection(const std::string& name);
void SetControlSelection(const std::string& name, int selection);

// Told of every change after it happened, without the controls' lock held.
enum class ControlChange { Ticked, Text, Enabled, Visible, Selection };
using ControlListener = std::function<void(const std::string& name, ControlChange change)>;
void SetControlListener(ControlListener listener);
