/*
 * Encodes a PixelImage as an uncompressed 8-bit RGB PNG file. Each row gets a filter byte of 0
 * followed by its pixels, the rows go into a zlib stream of stored blocks with an Adler-32
 * trailer, and that stream becomes the IDAT chunk between IHDR and IEND, each chunk closed by a
 * CRC-32.
 */
#include "control_window/png.h"

#include <vector>

#include "platform/platform.h"

namespace controlwindowtest {
namespace {

uint32_t Crc(const uint8_t* data, size_t size, uint32_t crc = 0) {
    // Bitwise CRC-32 with the reflected polynomial PNG uses; the mask 0u - (crc & 1u) is all ones
    // when the low bit is set and zero otherwise, which avoids a branch.
    crc = ~crc;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void Put32(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(value >> shift));
}

void Chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
    Put32(out, uint32_t(data.size()));
    // The CRC covers the four type bytes and the data but not the length, so start is taken after
    // the length has been written.
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    Put32(out, Crc(out.data() + start, out.size() - start));
}

}  // namespace

bool WritePng(const std::string& path, const PixelImage& picture) {
    if (picture.empty()) return false;
    std::vector<uint8_t> rows;  // filter byte 0, then RGB
    for (int y = 0; y < picture.height; ++y) {
        rows.push_back(0);
        for (int x = 0; x < picture.width; ++x) {
            const uint32_t p = picture.at(x, y);
            rows.push_back(uint8_t(p >> 16));
            rows.push_back(uint8_t(p >> 8));
            rows.push_back(uint8_t(p));
        }
    }
    std::vector<uint8_t> zlib = {0x78, 0x01};
    // Adler-32 over the raw rows, both sums kept modulo 65521.
    uint32_t a = 1, b = 0;
    for (uint8_t byte : rows) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    // Stored blocks hold at most 65535 bytes, each preceded by its final flag and by its length
    // and that length's complement, low byte first; 100000 bytes give blocks of 65535 and 34465.
    for (size_t at = 0; at < rows.size() || at == 0; at += 65535) {
        const size_t length = std::min<size_t>(65535, rows.size() - at);
        zlib.push_back(at + length >= rows.size() ? 1 : 0);
        zlib.push_back(uint8_t(length));
        zlib.push_back(uint8_t(length >> 8));
        zlib.push_back(uint8_t(~length));
        zlib.push_back(uint8_t(~length >> 8));
        zlib.insert(zlib.end(), rows.begin() + long(at), rows.begin() + long(at + length));
        if (at + length >= rows.size()) break;
    }
    Put32(zlib, (b << 16) | a);

    std::vector<uint8_t> header;
    Put32(header, uint32_t(picture.width));
    Put32(header, uint32_t(picture.height));
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits per channel, RGB
    std::vector<uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Chunk(file, "IHDR", header);
    Chunk(file, "IDAT", zlib);
    Chunk(file, "IEND", {});
    return platform::WriteFileBytes(path, file);
}

}  // namespace controlwindowtest
