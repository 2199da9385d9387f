/*
 * Reads the family name of the first font in a TrueType or OpenType file or collection straight
 * from the file's bytes. FirstFontOffset finds where that font's table directory starts, FindTable
 * looks up the 'name' table's offset and size there, and FamilyNameInFontFile reads that table
 * whole and picks a Windows family-name record from it. FontFileReader returns an empty vector for
 * any read it cannot complete, and every step turns that into false or an empty name.
 */
#include "platform/win32/font_file_name.h"

#include <windows.h>

#include <cstdint>
#include <vector>

namespace platform::win32 {

namespace {

class FontFileReader {
public:
    // A file that cannot be opened leaves file_ as INVALID_HANDLE_VALUE; every Read then returns
    // an empty vector, so the failure surfaces there and not here.
    explicit FontFileReader(const std::wstring& path)
        : file_(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr)) {}
    ~FontFileReader() {
        if (file_ != INVALID_HANDLE_VALUE) CloseHandle(file_);
    }
    FontFileReader(const FontFileReader&) = delete;
    FontFileReader& operator=(const FontFileReader&) = delete;

    // `size` bytes from `offset`, or nothing when the file is shorter.
    std::vector<uint8_t> Read(uint32_t offset, uint32_t size) const {
        // A zero size also yields an empty vector, which callers take as failure: a directory of 0
        // tables finds nothing.
        std::vector<uint8_t> bytes(size);
        LARGE_INTEGER at;
        at.QuadPart = offset;
        DWORD got = 0;
        if (file_ == INVALID_HANDLE_VALUE || !SetFilePointerEx(file_, at, nullptr, FILE_BEGIN) ||
            !ReadFile(file_, bytes.data(), size, &got, nullptr) || got != size)
            return {};
        return bytes;
    }

private:
    HANDLE file_;
};

// Font files store numbers big-endian.
uint32_t BigEndian(const std::vector<uint8_t>& bytes, size_t at, int size) {
    uint32_t value = 0;
    // Example: bytes 0x01 0x0E with size 2 give 0x010E, 270. The caller must keep at + size within
    // bytes; nothing here checks it.
    for (int i = 0; i < size; ++i) value = value << 8 | bytes[at + size_t(i)];
    return value;
}

// Packs four characters the way tags are stored, so Tag("name") equals BigEndian(directory, at, 4)
// for that table's record.
constexpr uint32_t Tag(const char (&name)[5]) {
    return uint32_t(uint8_t(name[0])) << 24 | uint32_t(uint8_t(name[1])) << 16 | uint32_t(uint8_t(name[2])) << 8 |
           uint32_t(uint8_t(name[3]));
}

// Where the first font's table directory starts: at 0, or where a collection points first.
bool FirstFontOffset(const FontFileReader& file, uint32_t& offset) {
    std::vector<uint8_t> header = file.Read(0, 16);
    if (header.empty()) return false;
    // A collection header keeps its first font's offset at byte 12, the first entry after tag,
    // version and count; the 16 bytes read cover it.
    offset = BigEndian(header, 0, 4) == Tag("ttcf") ? BigEndian(header, 12, 4) : 0;
    return true;
}

bool FindTable(const FontFileReader& file, uint32_t fontOffset, uint32_t tag, uint32_t& tableOffset,
               uint32_t& tableSize) {
    std::vector<uint8_t> header = file.Read(fontOffset, 12);
    if (header.empty()) return false;
    // The table count sits at byte 4; each directory record is 16 bytes of tag, checksum, offset
    // and length. For 20 tables that is 320 bytes from fontOffset + 12.
    const uint32_t tables = BigEndian(header, 4, 2);
    std::vector<uint8_t> directory = file.Read(fontOffset + 12, tables * 16);
    for (uint32_t i = 0; i < tables && !directory.empty(); ++i) {
        if (BigEndian(directory, i * 16, 4) != tag) continue;
        tableOffset = BigEndian(directory, i * 16 + 8, 4);
        tableSize = BigEndian(directory, i * 16 + 12, 4);
        return true;
    }
    return false;
}

}  // namespace

std::wstring FamilyNameInFontFile(const std::wstring& path) {
    constexpr uint32_t FamilyNameId = 1, WindowsPlatform = 3, EnglishUs = 0x0409;
    // A cap of 1 MiB on how much is read into memory; a table under 6 bytes has no room for its
    // count and string offset.
    constexpr uint32_t LargestNamingTable = 1 << 20;
    FontFileReader file(path);
    uint32_t fontOffset = 0, tableOffset = 0, tableSize = 0;
    if (!FirstFontOffset(file, fontOffset) || !FindTable(file, fontOffset, Tag("name"), tableOffset, tableSize) ||
        tableSize < 6 || tableSize > LargestNamingTable)
        return {};
    std::vector<uint8_t> table = file.Read(tableOffset, tableSize);
    if (table.empty()) return {};
    // Both are relative to the table's start: the record count at byte 2, the start of the string
    // storage at byte 4.
    const uint32_t count = BigEndian(table, 2, 2), strings = BigEndian(table, 4, 2);

    // The Windows family name, in US English when the font has it, else in its first language.
    std::wstring chosen;
    // Records are 12 bytes each after the 6-byte header; a count larger than the table holds is
    // cut short at the last whole record.
    for (uint32_t i = 0; i < count && 6 + (i + 1) * 12 <= table.size(); ++i) {
        const size_t record = 6 + i * 12;
        const uint32_t platform = BigEndian(table, record, 2), language = BigEndian(table, record + 4, 2);
        const uint32_t nameId = BigEndian(table, record + 6, 2), length = BigEndian(table, record + 8, 2);
        const uint32_t start = strings + BigEndian(table, record + 10, 2);
        if (platform != WindowsPlatform || nameId != FamilyNameId || start + length > table.size()) continue;
        // Once a name is chosen only a US English one replaces it. Example: records in language
        // 0x0804 then 0x0409 take the first, then replace it with the second and stop.
        if (!chosen.empty() && language != EnglishUs) continue;
        std::wstring name;
        // Windows names are UTF-16 big-endian; a trailing odd byte is dropped.
        for (uint32_t at = start; at + 1 < start + length; at += 2) name += wchar_t(BigEndian(table, at, 2));
        chosen = name;
        if (language == EnglishUs) break;
    }
    return chosen;
}

}  // namespace platform::win32
