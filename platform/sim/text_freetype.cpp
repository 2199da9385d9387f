// Text drawing for the simulated desktop: FreeType in monochrome mode, laid out the way GDI lays
// out a single-byte-free DrawText call (cell tops at the pen, synthetic bold one pixel wider).
//
// The "Sharp" face of WenQuanYi Zen Hei stands in for SimSun and for any face this machine lacks:
// like SimSun it carries hand-made bitmaps at 12 to 16 pixels, which FreeType uses as they are.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <unordered_map>
#include <vector>

#include "platform/platform.h"
#include "platform/sim/surfaces.h"

namespace platform {
namespace {

constexpr const char* DefaultFontFile = "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc";
constexpr const char* StandInFamily = "WenQuanYi Zen Hei Sharp";
constexpr uint32_t Red = 0xFF0000;  // the colour reference 0x0000FF
constexpr size_t MaxKeptGlyphs = 50000;

std::vector<char32_t> DecodeUtf8(const std::string& text) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        int length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (length == 0 || i + size_t(length) > text.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        char32_t cp = length == 1 ? c : c & (0x7F >> length);
        bool valid = true;
        for (int k = 1; k < length; ++k) {
            unsigned char cc = static_cast<unsigned char>(text[i + size_t(k)]);
            if ((cc >> 6) != 2) valid = false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        out.push_back(valid ? cp : char32_t(0xFFFD));
        i += valid ? size_t(length) : 1;
    }
    return out;
}

// Splits at every CR LF pair; an empty line becomes one space, as GDI would measure nothing.
std::vector<std::vector<char32_t>> SplitLines(const std::string& text) {
    std::vector<std::vector<char32_t>> lines;
    size_t start = 0;
    while (true) {
        size_t end = text.find("\r\n", start);
        std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        lines.push_back(line.empty() ? std::vector<char32_t>{U' '} : DecodeUtf8(line));
        if (end == std::string::npos) break;
        start = end + 2;
    }
    return lines;
}

// A glyph as a grid of ink cells, with the offsets GDI uses to place it.
struct Glyph {
    int width = 0;
    int rows = 0;
    int left = 0;     // from the pen
    int top = 0;      // rows above the baseline
    int advance = 0;
    std::vector<uint8_t> ink;  // rows * width, 1 = ink
};

// One loaded font file and its faces, shared by every call; FreeType faces are not thread-safe,
// so all drawing holds `lock`.
struct Fonts {
    std::mutex lock;
    FT_Library library = nullptr;
    std::string file;
    std::vector<FT_Face> faces;
    // Glyphs of the loaded faces as drawn, by face, size, character and style: the same captions
    // and question texts are drawn again and again.
    std::unordered_map<uint64_t, Glyph> glyphs;

    Fonts() {
        const char* chosen = std::getenv("QUILLET_FONT_FILE");
        file = chosen && *chosen ? chosen : DefaultFontFile;
        if (FT_Init_FreeType(&library) != 0) return;
        FT_Face first;
        if (FT_New_Face(library, file.c_str(), 0, &first) != 0) {
            std::fprintf(stderr, "text: cannot open the font file %s\n", file.c_str());
            return;
        }
        faces.push_back(first);
        for (FT_Long i = 1; i < first->num_faces; ++i) {
            FT_Face face;
            if (FT_New_Face(library, file.c_str(), i, &face) == 0) faces.push_back(face);
        }
    }

    // The face of that family name, else the stand-in face, else the first one.
    FT_Face FaceFor(const std::string& family) {
        FT_Face standIn = nullptr;
        for (FT_Face face : faces) {
            if (face->family_name && family == face->family_name) return face;
            if (face->family_name && std::string(StandInFamily) == face->family_name) standIn = face;
        }
        return standIn ? standIn : faces.empty() ? nullptr : faces.front();
    }
};

Fonts& TheFonts() {
    static auto* fonts = new Fonts;
    return *fonts;
}

Glyph LoadGlyph(FT_Face face, char32_t cp, bool bold, bool italic) {
    Glyph g;
    if (FT_Load_Char(face, cp, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME) != 0) return g;
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    g.width = int(bitmap.width);
    g.rows = int(bitmap.rows);
    g.left = face->glyph->bitmap_left;
    g.top = face->glyph->bitmap_top;
    g.advance = int(face->glyph->advance.x >> 6);
    g.ink.assign(size_t(g.width) * size_t(g.rows), 0);
    for (int y = 0; y < g.rows; ++y) {
        const unsigned char* row = bitmap.buffer + y * bitmap.pitch;
        for (int x = 0; x < g.width; ++x) {
            bool on = bitmap.pixel_mode == FT_PIXEL_MODE_MONO ? (row[x >> 3] >> (7 - (x & 7))) & 1 : row[x] >= 128;
            g.ink[size_t(y) * size_t(g.width) + size_t(x)] = on;
        }
    }
    if (italic && g.rows > 0) {  // lean the rows right in proportion to their height
        int extra = (g.top + 2) / 3;
        Glyph slanted = g;
        slanted.width = g.width + extra;
        slanted.ink.assign(size_t(slanted.width) * size_t(g.rows), 0);
        for (int y = 0; y < g.rows; ++y) {
            int shift = std::max(0, (g.top - y) / 3);
            for (int x = 0; x < g.width; ++x)
                if (g.ink[size_t(y) * size_t(g.width) + size_t(x)] && x + shift < slanted.width)
                    slanted.ink[size_t(y) * size_t(slanted.width) + size_t(x + shift)] = 1;
        }
        g = std::move(slanted);
    }
    if (bold && g.width > 0) {  // the glyph drawn twice, one pixel apart
        Glyph wide = g;
        wide.width = g.width + 1;
        wide.ink.assign(size_t(wide.width) * size_t(g.rows), 0);
        for (int y = 0; y < g.rows; ++y)
            for (int x = 0; x < g.width; ++x)
                if (g.ink[size_t(y) * size_t(g.width) + size_t(x)]) {
                    wide.ink[size_t(y) * size_t(wide.width) + size_t(x)] = 1;
                    wide.ink[size_t(y) * size_t(wide.width) + size_t(x + 1)] = 1;
                }
        g = std::move(wide);
    }
    if (bold) g.advance += 1;
    return g;
}

}  // namespace

Surface* DrawTextPicture(const FontSpec& font, const std::string& text) {
    if (font.face.empty() || font.height >= 0) return nullptr;
    Fonts& fonts = TheFonts();
    std::lock_guard<std::mutex> hold(fonts.lock);

    // A face given as a font file is loaded from that file; any other name picks a family.
    FT_Face face = nullptr;
    FT_Face fromFile = nullptr;
    if (FileExists(font.face) && fonts.library && FT_New_Face(fonts.library, font.face.c_str(), 0, &fromFile) == 0)
        face = fromFile;
    else
        face = fonts.FaceFor(font.face);
    if (!face) return nullptr;
    struct FaceCloser {
        FT_Face face;
        ~FaceCloser() { if (face) FT_Done_Face(face); }
    } closeLater{fromFile};

    if (FT_Set_Pixel_Sizes(face, 0, FT_UInt(-font.height)) != 0) return nullptr;
    const int ascent = int(face->size->metrics.ascender >> 6);
    const int descent = int(-face->size->metrics.descender >> 6);
    const int lineHeight = ascent + descent;
    const int extra = font.characterExtra < 0 ? -font.characterExtra : font.characterExtra;
    const int spacing = font.lineSpacing < 0 ? -font.lineSpacing : font.lineSpacing;

    // Lay out and measure every line.
    if (fonts.glyphs.size() > MaxKeptGlyphs) fonts.glyphs.clear();
    const int faceIndex = int(std::find(fonts.faces.begin(), fonts.faces.end(), face) - fonts.faces.begin());
    const bool keep = !fromFile && faceIndex < 256 && -font.height < 65536;
    std::vector<Glyph> drawnOnce;  // glyphs not kept, for this text only
    drawnOnce.reserve(text.size() + 1);  // at most one glyph a byte, or one space: references stay put
    auto glyphFor = [&](char32_t cp) -> const Glyph& {
        if (!keep) return drawnOnce.emplace_back(LoadGlyph(face, cp, font.bold, font.italic));
        const uint64_t key = uint64_t(cp & 0x1FFFFF) | uint64_t(-font.height) << 21 | uint64_t(faceIndex) << 37 |
                             uint64_t(font.bold) << 45 | uint64_t(font.italic) << 46;
        auto found = fonts.glyphs.find(key);
        if (found == fonts.glyphs.end()) found = fonts.glyphs.emplace(key, LoadGlyph(face, cp, font.bold, font.italic)).first;
        return found->second;
    };
    std::vector<std::vector<const Glyph*>> glyphs;
    int width = 0;
    int height = 0;
    for (const auto& line : SplitLines(text)) {
        std::vector<const Glyph*> laid;
        int lineWidth = 0;
        for (char32_t cp : line) {
            laid.push_back(&glyphFor(cp));
            lineWidth += laid.back()->advance + font.characterExtra;
        }
        width = std::max(width, lineWidth);
        height += lineHeight + spacing;
        glyphs.push_back(std::move(laid));
    }
    width += extra + 24;
    height += spacing + 12;

    Surface* surface = CreateMemorySurface(width, height, DisplayBitsPerPixel());
    if (!surface) return nullptr;
    PixelImage& picture = SurfacePixels(*surface);
    auto plot = [&](int x, int y) {
        if (x >= 0 && y >= 0 && x < picture.width && y < picture.height) picture.at(x, y) = Red;
    };

    const int underlineOffset = std::max(1, int(-FT_MulFix(face->underline_position, face->size->metrics.y_scale) >> 6));
    const int underlineThickness =
        std::max(1, int(FT_MulFix(face->underline_thickness, face->size->metrics.y_scale) >> 6));
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const int top = 2 + int(i) * (lineHeight + spacing);
        const int baseline = top + ascent;
        int pen = 2;
        for (const Glyph* laid : glyphs[i]) {
            const Glyph& g = *laid;
            for (int y = 0; y < g.rows; ++y)
                for (int x = 0; x < g.width; ++x)
                    if (g.ink[size_t(y) * size_t(g.width) + size_t(x)]) plot(pen + g.left + x, baseline - g.top + y);
            pen += g.advance + font.characterExtra;
        }
        if (font.underline)
            for (int t = 0; t < underlineThickness; ++t)
                for (int x = 2; x < pen; ++x) plot(x, std::min(baseline + underlineOffset + t, top + lineHeight - 1));
        if (font.strikeOut) {
            const int strikeRow = baseline - (ascent * 3) / 10;
            for (int x = 2; x < pen; ++x) plot(x, strikeRow);
        }
    }
    return surface;
}

}  // namespace platform
