/*
 * Checks that a ROM reader fills only as much of a buffer as the file has bytes for, and that a
 * path it cannot use gives a failed status with a reason.
 */
#include "platform/romfile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <array>
#include <filesystem>

#include "support/fixtures.h"

namespace {

TEST(romfile, ReadsWhatExistsAndLeavesTheRestOfTheBuffer) {
    fixtures::tempdir dir;
    fixtures::writefile(dir / "short.smc", "ABC");
    platform::romfile file(dir / "short.smc");
    ASSERT_TRUE(file.status());
    std::array<char, 4> buffer{' ', ' ', ' ', ' '};
    file.readat(1, buffer);
    EXPECT_EQ(std::string(buffer.data(), 4), "BC  ");
    buffer = {'x', 'x', 'x', 'x'};
    file.readat(100, buffer);
    EXPECT_EQ(std::string(buffer.data(), 4), "xxxx");
    EXPECT_TRUE(file.status());
}

// No process writes to the pipe, so an open that waited for one would never return. Reading after
// the failed open must be harmless and leave the buffer as it was.
TEST(romfile, RefusesWhatIsNoRegularFileWithoutBlocking) {
    fixtures::tempdir dir;
    ::mkfifo((dir / "pipe.smc").c_str(), 0644);
    std::filesystem::create_directory(dir / "dir.smc");
    for (const std::string& path : {dir / "pipe.smc", dir / "dir.smc", dir / "missing.smc"}) {
        platform::romfile file(path);
        EXPECT_FALSE(file.status()) << path;
        EXPECT_FALSE(file.status().reason.empty()) << path;
        std::array<char, 2> buffer{'a', 'b'};
        file.readat(0, buffer);
        EXPECT_EQ(buffer[0], 'a');
    }
}

}  // namespace
