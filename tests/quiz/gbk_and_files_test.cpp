// The platform services the question bank rests on: GBK conversion and whole-file reading.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/platform.h"

// Each case is checked in both directions, so the conversion must be an exact round trip; ASCII
// digits and letters pass through unchanged beside double-byte characters.
TEST(GbkText, ConvertsBothWaysAndMixesWithAscii) {
    struct Case {
        std::string utf8;
        std::string gbk;
    } cases[] = {
        {"水的化学式是", "\xCB\xAE\xB5\xC4\xBB\xAF\xD1\xA7\xCA\xBD\xCA\xC7"},
        {"H2O", "H2O"},
        {"第15号", "\xB5\xDA" "15\xBA\xC5"},
        {"“床”", "\xA1\xB0\xB4\xB2\xA1\xB1"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::Utf8ToGbk(c.utf8), c.gbk) << c.utf8;
        EXPECT_EQ(platform::GbkToUtf8(c.gbk), c.utf8) << c.utf8;
    }
}

TEST(GbkText, InvalidInputGivesNothingRatherThanAPartialText) {
    // Any invalid byte empties the whole result, and so does empty input, so an empty result alone
    // does not tell the two apart.
    EXPECT_EQ(platform::GbkToUtf8("ab\xCB"), "");       // a lead byte without its trail byte
    EXPECT_EQ(platform::GbkToUtf8("a\xFF"), "");       // not a GBK byte at all
    EXPECT_EQ(platform::Utf8ToGbk("ab\xE6\xB0"), "");   // a cut UTF-8 sequence
    EXPECT_EQ(platform::Utf8ToGbk("\xF0\x9F\x98\x80"), "");  // an emoji has no GBK form
    EXPECT_EQ(platform::GbkToUtf8(""), "");
}

TEST(Files, WriteReadExistsDelete) {
    // The non-ASCII characters in the name check that such paths reach the file system intact.
    const std::string path = platform::TempFolder() + "/quillet_files_test_题库.txt";
    const std::vector<uint8_t> bytes = {'a', 0, 0xFF, '\r', '\n'};
    ASSERT_TRUE(platform::WriteFileBytes(path, bytes));
    EXPECT_TRUE(platform::FileExists(path));
    // read starts non-empty, so the comparison proves ReadFileBytes replaces the contents instead
    // of appending to them.
    std::vector<uint8_t> read = {1, 2, 3};
    ASSERT_TRUE(platform::ReadFileBytes(path, read));
    EXPECT_EQ(read, bytes);
    EXPECT_TRUE(platform::DeleteFile(path));
    EXPECT_FALSE(platform::FileExists(path));
    EXPECT_FALSE(platform::ReadFileBytes(path, read));
    // A failed read leaves the vector empty rather than holding the earlier bytes, and deleting a
    // missing file reports false.
    EXPECT_TRUE(read.empty());
    EXPECT_FALSE(platform::DeleteFile(path));
}

TEST(Files, AFolderIsNotAFileAndCannotBeRead) {
    const std::string folder = platform::TempFolder() + "/quillet_files_test_folder";
    std::filesystem::create_directories(folder);
    std::vector<uint8_t> read;
    // These functions treat a directory as no file: it doesn't exist for them, can't be read, and
    // DeleteFile leaves it in place.
    EXPECT_FALSE(platform::FileExists(folder));
    EXPECT_FALSE(platform::ReadFileBytes(folder, read));
    EXPECT_FALSE(platform::DeleteFile(folder));
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    std::filesystem::remove(folder);
}
