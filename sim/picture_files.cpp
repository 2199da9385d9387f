#include "sim/picture_files.h"

#include <array>
#include <fstream>

#include "resources/embedded.h"

namespace sim {
namespace {

uint32_t Read32(std::span<const uint8_t> b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}
uint16_t Read16(std::span<const uint8_t> b, size_t at) { return uint16_t(b[at] | b[at + 1] << 8); }

// Crops of game graphics are small; anything larger is not one of ours.
constexpr int32_t LargestSide = 4096;

}  // namespace

bool ParseBmp24(std::span<const uint8_t> bytes, PixelImage& out) {
    out = PixelImage{};
    if (bytes.size() < 54 || bytes[0] != 'B' || bytes[1] != 'M') return false;
    const uint32_t pixelOffset = Read32(bytes, 10);
    const uint32_t headerSize = Read32(bytes, 14);
    const int32_t width = int32_t(Read32(bytes, 18));
    const int32_t rawHeight = int32_t(Read32(bytes, 22));
    if (headerSize < 40 || Read16(bytes, 26) != 1 || Read16(bytes, 28) != 24 || Read32(bytes, 30) != 0) return false;
    if (rawHeight == INT32_MIN) return false;
    const bool topDown = rawHeight < 0;
    const int32_t height = topDown ? -rawHeight : rawHeight;
    if (width <= 0 || height <= 0 || width > LargestSide || height > LargestSide) return false;
    const size_t rowBytes = (size_t(width) * 3 + 3) / 4 * 4;
    if (pixelOffset > bytes.size() || bytes.size() - pixelOffset < rowBytes * size_t(height)) return false;
    out.resize(width, height);
    for (int32_t y = 0; y < height; ++y) {
        const size_t row = pixelOffset + rowBytes * size_t(topDown ? y : height - 1 - y);
        for (int32_t x = 0; x < width; ++x) {
            const size_t p = row + size_t(x) * 3;
            out.at(x, y) = uint32_t(bytes[p + 2]) << 16 | uint32_t(bytes[p + 1]) << 8 | bytes[p];
        }
    }
    return true;
}

bool LoadResourcePicture(std::string_view name, PixelImage& out) { return ParseBmp24(EmbeddedResource(name), out); }

namespace {

uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc = 0) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    crc = ~crc;
    for (size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(v >> shift));
}

void PutChunk(std::vector<uint8_t>& out, const char type[4], const std::vector<uint8_t>& data) {
    Put32(out, uint32_t(data.size()));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    Put32(out, Crc32(out.data() + start, out.size() - start));
}

// zlib stream of stored blocks: no compression, so no deflate code to get wrong.
std::vector<uint8_t> StoredZlib(const std::vector<uint8_t>& raw) {
    std::vector<uint8_t> z{0x78, 0x01};
    size_t at = 0;
    do {
        const size_t length = std::min<size_t>(65535, raw.size() - at);
        const bool last = at + length == raw.size();
        z.push_back(last ? 1 : 0);
        z.push_back(uint8_t(length));
        z.push_back(uint8_t(length >> 8));
        z.push_back(uint8_t(~length));
        z.push_back(uint8_t(~length >> 8));
        z.insert(z.end(), raw.begin() + long(at), raw.begin() + long(at + length));
        at += length;
    } while (at < raw.size());
    uint32_t a = 1, b = 0;  // Adler-32
    for (uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    Put32(z, b << 16 | a);
    return z;
}

}  // namespace

std::vector<uint8_t> EncodePng(const PixelImage& image) {
    const int32_t w = image.empty() ? 0 : image.width;
    const int32_t h = image.empty() ? 0 : image.height;
    std::vector<uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    Put32(header, uint32_t(w));
    Put32(header, uint32_t(h));
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8-bit RGB, no interlace
    PutChunk(png, "IHDR", header);
    std::vector<uint8_t> raw;
    raw.reserve(size_t(h) * (size_t(w) * 3 + 1));
    for (int32_t y = 0; y < h; ++y) {
        raw.push_back(0);  // filter: none
        for (int32_t x = 0; x < w; ++x) {
            const uint32_t p = image.at(x, y);
            raw.insert(raw.end(), {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p)});
        }
    }
    PutChunk(png, "IDAT", StoredZlib(raw));
    PutChunk(png, "IEND", {});
    return png;
}

bool WritePng(const std::string& path, const PixelImage& image) {
    if (image.empty()) return false;
    const std::vector<uint8_t> png = EncodePng(image);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    return bool(file);
}

}  // namespace sim
