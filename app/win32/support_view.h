// The support tab's view "超文本浏览框_技术支持": the configured support page in the system's
// web-browser control, or, where that control cannot be made (no address configured, no HTML
// engine installed), a short text with the link.
#pragma once

#include <windows.h>

#include <string>

// Makes the view as a child of `parent` with the control id, at `place` (client pixels), hidden.
// `address` is the configured page, possibly empty.
HWND CreateSupportView(HWND parent, int id, const RECT& place, const std::string& address);
// True when `view` is the text with the link rather than the page itself.
bool IsSupportLinkText(HWND view);
// Lets go of the web-browser control before its window goes.
void DestroySupportView();
