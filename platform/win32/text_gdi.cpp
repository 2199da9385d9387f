// Text pictures: a text drawn red on black with GDI, without smoothing, for the text templates.
#include <windows.h>

#include <cstdlib>
#include <vector>

#include "platform/platform.h"
#include "platform/win32/font_face.h"
#include "platform/win32/gdi_handles.h"
#include "platform/win32/surface.h"
#include "platform/win32/utf16.h"

namespace platform {

namespace {

// Lines end at CR LF; an empty line is drawn as one space so that it still takes a line's height.
std::vector<std::wstring> SplitLines(const std::wstring& text) {
    std::vector<std::wstring> lines;
    size_t start = 0;
    for (;;) {
        size_t end = text.find(L"\r\n", start);
        std::wstring line = text.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
        lines.push_back(line.empty() ? L" " : line);
        if (end == std::wstring::npos) break;
        start = end + 2;
    }
    return lines;
}

struct TextBlockSize {
    int width = 0;
    int height = 0;
    int lineHeight = 0;  // of the last line, which sets the step between lines
};

bool MeasureLines(HDC dc, const std::vector<std::wstring>& lines, int lineSpacing, TextBlockSize& out) {
    out = {};
    for (const std::wstring& line : lines) {
        SIZE extent;
        if (!GetTextExtentPoint32W(dc, line.c_str(), int(line.size()), &extent)) return false;
        if (extent.cx > out.width) out.width = extent.cx;
        out.height += extent.cy + (lines.size() > 1 ? lineSpacing : 0);
        out.lineHeight = extent.cy;
    }
    return true;
}

}  // namespace

Surface* DrawTextPicture(const FontSpec& request, const std::string& text) {
    if (request.face.empty()) return nullptr;
    win32::FontFace face(request.face);
    // Non-antialiased: any smoothing would make the drawn glyphs differ from the game's by a
    // few pixels, and matching is exact.
    win32::OwnedGdiObject<HFONT> font(CreateFontW(
        request.height, 0, 0, 0, request.bold ? FW_BOLD : FW_NORMAL, request.italic, request.underline, request.strikeOut,
        face.charset(), OUT_STROKE_PRECIS, CLIP_STROKE_PRECIS, NONANTIALIASED_QUALITY, VARIABLE_PITCH | FF_DONTCARE,
        face.name().c_str()));
    if (!font.get()) return nullptr;

    const int characterExtra = std::abs(request.characterExtra);
    const int lineSpacing = std::abs(request.lineSpacing);
    const std::vector<std::wstring> lines = SplitLines(win32::Widen(text));

    TextBlockSize block;
    {
        win32::OwnedMemoryContext measuring(CreateCompatibleDC(nullptr));
        if (!measuring.get()) return nullptr;
        win32::Selection measuringFont(measuring.get(), font.get());
        if (!measuringFont.ok()) return nullptr;
        SetTextCharacterExtra(measuring.get(), request.characterExtra);
        if (!MeasureLines(measuring.get(), lines, lineSpacing, block)) return nullptr;
    }

    Surface* picture = win32::NewMemorySurface(nullptr, block.width + characterExtra + 24,
                                               block.height + lineSpacing + 12, DisplayBitsPerPixel());
    if (!picture) return nullptr;
    {
        win32::Selection drawingFont(picture->dc, font.get());
        if (!drawingFont.ok()) {
            ReleaseSurface(picture);
            return nullptr;
        }
        SetTextCharacterExtra(picture->dc, request.characterExtra);
        SetBkColor(picture->dc, RGB(0, 0, 0));
        SetTextColor(picture->dc, RGB(255, 0, 0));
        int previousMode = SetBkMode(picture->dc, TRANSPARENT);
        for (size_t i = 0; i < lines.size(); ++i) {
            int y = 2 + int(i) * (block.lineHeight + lineSpacing);
            TextOutW(picture->dc, 2, y, lines[i].c_str(), int(lines[i].size()));
        }
        if (previousMode) SetBkMode(picture->dc, previousMode);
        SetTextCharacterExtra(picture->dc, 0);
        GdiFlush();
    }
    return picture;
}

}  // namespace platform
