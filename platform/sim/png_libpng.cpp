// PNG pictures through libpng. The program's pictures (the game window, its own windows) hold few
// colours, flat paint and much grain: a picture of at most 256 colours is written with a palette,
// without the row filters (they only scramble grain further), and compressed as runs, since
// grain holds no longer repeats worth the search for them (a tenth of the time, a smaller file).
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <unordered_map>

#include "platform/platform.h"

namespace platform {

namespace {

void WriteBytes(png_structp png, png_bytep data, size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    bool written = true;
    try {
        out->insert(out->end(), data, data + length);
    } catch (const std::bad_alloc&) {
        written = false;
    }
    if (!written) png_error(png, "out of memory");
}

void FlushNothing(png_structp) {}

// libpng's own handlers print; a failure here is reported by the result alone.
void Fail(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void IgnoreWarning(png_structp, png_const_charp) {}

// The palette and each pixel's index in it; false when the picture has more than 256 colours.
bool IndexColours(const PixelImage& picture, std::vector<png_color>& palette, std::vector<uint8_t>& indices) {
    std::unordered_map<uint32_t, uint8_t> index;
    indices.resize(picture.pixels.size());
    uint32_t last = ~0u;
    uint8_t lastIndex = 0;
    for (size_t i = 0; i < picture.pixels.size(); ++i) {
        const uint32_t p = picture.pixels[i] & 0xFFFFFF;
        if (p != last) {
            auto [it, added] = index.try_emplace(p, uint8_t(palette.size()));
            if (added) {
                if (palette.size() == 256) return false;
                palette.push_back({png_byte(p >> 16), png_byte(p >> 8), png_byte(p)});
            }
            last = p;
            lastIndex = it->second;
        }
        indices[i] = lastIndex;
    }
    return true;
}

// What the writer is given, all made beforehand: nothing with a destructor may live in the
// function that calls setjmp.
struct PngLayout {
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int depth = 8;
    bool indexed = false;
    const png_color* palette = nullptr;
    int paletteSize = 0;
    png_bytepp rows = nullptr;
    std::vector<uint8_t>* out = nullptr;
};

bool WriteWithLibpng(const PngLayout& layout) {
    png_structp writer = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, Fail, IgnoreWarning);
    png_infop info = writer ? png_create_info_struct(writer) : nullptr;
    if (!info) {
        png_destroy_write_struct(&writer, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(writer))) {  // a failure inside libpng comes back here
        png_destroy_write_struct(&writer, &info);
        return false;
    }
    png_set_write_fn(writer, layout.out, WriteBytes, FlushNothing);
    png_set_IHDR(writer, info, layout.width, layout.height, layout.depth,
                 layout.indexed ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (layout.indexed) png_set_PLTE(writer, info, layout.palette, layout.paletteSize);
    png_set_filter(writer, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_strategy(writer, Z_RLE);
    png_write_info(writer, info);
    if (layout.depth < 8) png_set_packing(writer);  // one index a byte in, packed in the file
    png_write_image(writer, layout.rows);
    png_write_end(writer, nullptr);
    png_destroy_write_struct(&writer, &info);
    return true;
}

}  // namespace

bool EncodePng(const PixelImage& picture, std::vector<uint8_t>& png) {
    png.clear();
    if (picture.empty() || picture.width > MaxPngSide || picture.height > MaxPngSide) return false;
    const size_t width = size_t(picture.width), height = size_t(picture.height);
    std::vector<png_color> palette;
    std::vector<uint8_t> bytes;  // indices, or RGB when there are too many colours
    const bool indexed = IndexColours(picture, palette, bytes);
    if (!indexed) {
        bytes.resize(width * height * 3);
        uint8_t* out = bytes.data();
        for (const uint32_t p : picture.pixels) {
            *out++ = uint8_t(p >> 16);
            *out++ = uint8_t(p >> 8);
            *out++ = uint8_t(p);
        }
    }
    const size_t rowBytes = indexed ? width : width * 3;
    std::vector<png_bytep> rows(height);
    for (size_t y = 0; y < height; ++y) rows[y] = bytes.data() + y * rowBytes;
    png.reserve(rowBytes * height / 4 + 1024);

    PngLayout layout;
    layout.width = png_uint_32(width);
    layout.height = png_uint_32(height);
    layout.indexed = indexed;
    layout.depth = !indexed ? 8 : palette.size() <= 2 ? 1 : palette.size() <= 4 ? 2 : palette.size() <= 16 ? 4 : 8;
    layout.palette = palette.data();
    layout.paletteSize = int(palette.size());
    layout.rows = rows.data();
    layout.out = &png;
    if (WriteWithLibpng(layout)) return true;
    png.clear();
    return false;
}

bool DecodePng(std::span<const uint8_t> png, PixelImage& picture) {
    picture = PixelImage{};
    if (png.empty()) return false;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) return false;
    if (image.width == 0 || image.height == 0 || image.width > png_uint_32(MaxPngSide) ||
        image.height > png_uint_32(MaxPngSide)) {
        png_image_free(&image);
        return false;
    }
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    picture.resize(int32_t(image.width), int32_t(image.height));
    const uint8_t* in = rgb.data();
    for (uint32_t& p : picture.pixels) {
        p = uint32_t(in[0]) << 16 | uint32_t(in[1]) << 8 | in[2];
        in += 3;
    }
    return true;
}

}  // namespace platform
