/*
 * Checks that reading a file refuses whatever is not a regular file or is over the size limit, and
 * gives the reason as text. The fixture builds a scratch folder holding a ten-byte file, a
 * subfolder and a named pipe, and removes it after each test. The tests then compare the exact
 * wording of each reason.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/core/RegularFile.h"

using namespace pw::engine::core;
namespace fs = std::filesystem;

class RegularFileTest : public ::testing::Test {
protected:
    // The process id keeps test processes running at the same time out of each other's folder.
    fs::path dir = fs::temp_directory_path() / ("pw-regular-" + std::to_string(::getpid()));
    void SetUp() override {
        fs::create_directories(dir / "folder");
        std::ofstream(dir / "ten.txt") << "0123456789";
        ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0644), 0);
    }
    void TearDown() override { fs::remove_all(dir); }
};

TEST_F(RegularFileTest, ReadsOnlyRegularFilesWithinTheLimit) {
    struct Case {
        fs::path path;
        uint64_t limit;
        const char* why;  // nullptr: read
    };
    // The limit is inclusive: ten bytes pass at 10 and fail at 9. /dev/zero never ends, so it has
    // to be turned down by its kind, not by reading up to the limit.
    const Case cases[] = {
        {dir / "ten.txt", 10, nullptr},
        {dir / "ten.txt", 9, "it is larger than 9 bytes"},
        {dir / "folder", 1024, "it is a directory, not a file"},
        {dir / "pipe", 1024, "it is a named pipe, not a regular file"},  // and it does not block
        {"/dev/zero", 1024 * 1024, "it is a device, not a regular file"},
        {dir / "missing.txt", 1024, "No such file or directory"},
    };
    for (const Case& c : cases) {
        std::string why;
        auto bytes = ReadRegularFile(c.path.string(), c.limit, why);
        if (!c.why) {
            // Stops the test here on failure, since the next line dereferences the result.
            ASSERT_TRUE(bytes) << c.path << ": " << why;
            EXPECT_EQ(*bytes, "0123456789");
        } else {
            EXPECT_FALSE(bytes) << c.path;
            EXPECT_EQ(why, c.why) << c.path;
        }
    }
}

TEST_F(RegularFileTest, NamesWhatStandsWhereAFileIsExpected) {
    EXPECT_EQ(NotARegularFile((dir / "ten.txt").string()), "");
    EXPECT_EQ(NotARegularFile((dir / "missing.txt").string()), "");  // still to be created
    EXPECT_EQ(NotARegularFile((dir / "folder").string()), "it is a directory, not a file");
    EXPECT_EQ(NotARegularFile("/dev/null"), "it is a device, not a regular file");
    EXPECT_EQ(DescribeSize(1024 * 1024), "1 MB");
    EXPECT_EQ(DescribeSize(64 * 1024), "64 KB");
    EXPECT_EQ(DescribeSize(300), "300 bytes");
}
