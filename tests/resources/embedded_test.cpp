#include <gtest/gtest.h>

#include <string>

#include "resources/embedded.h"

TEST(EmbeddedResources, FilesOfTheFolderAreInTheProgram) {
    auto version = EmbeddedResource("version.txt");
    ASSERT_FALSE(version.empty());
    EXPECT_EQ(std::string(version.begin(), version.end()), "2.2\n");
    EXPECT_TRUE(EmbeddedResource("no-such-file").empty());
    EXPECT_TRUE(EmbeddedResource("README.md").empty());
}
