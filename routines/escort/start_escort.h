// The escort's start step: the refresh option chosen on the control panel, then the press on
// "开始护送". The escort run uses it, and so does the main quest line for its escort chapter.
#pragma once

#include <functional>
#include <string>

#include "platform/types.h"

// The text search of the game's captions, drawn in "宋体" at 14 px in bold: the size of the
// "开始护送" button's caption.
bool FindBoldTextAt14(Rect area, const std::string& text, bool underlined, Point& at);

// How the start step asks whether a radio button of the control panel is selected, by its name.
// The program wires it to the control panel; unset, no button counts as selected.
using RadioButtonReader = std::function<bool(const std::string& name)>;
void SetEscortRadioReader(RadioButtonReader isSelected);

// q: where "开始护送" was found. Applies the refresh option read from the panel now ("单选框_只刷一次":
// one refresh; "单选框_刷出神话": up to 7 refreshes until "神话" shows or the items run out;
// otherwise none), then presses "开始护送" if it still shows. True when that press was made.
bool StartEscort(Point q);
