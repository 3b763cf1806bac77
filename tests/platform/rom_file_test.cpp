/*
 * Checks reads at an offset from a file whose size is known from its opening. Reading past that
 * size is no failure, but a file that is no longer that size is, and status() keeps the reason.
 */
#include "platform/rom_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <filesystem>

#include "support/fixtures.h"

namespace {

TEST(rom_file, ReadsWhatExistsAndLeavesTheRestOfTheBuffer) {
    fixtures::temp_dir dir;
    fixtures::write_file(dir / "short.smc", "ABC");
    platform::rom_file file(dir / "short.smc");
    ASSERT_TRUE(file.status());
    std::array<char, 4> buffer{' ', ' ', ' ', ' '};
    // Only B and C lie after offset 1, so two bytes are stored and the other two keep their
    // blanks.
    EXPECT_EQ(file.read_at(1, buffer), 2u);
    EXPECT_EQ(std::string(buffer.data(), 4), "BC  ");
    buffer = {'x', 'x', 'x', 'x'};
    EXPECT_EQ(file.read_at(100, buffer), 0u);
    EXPECT_EQ(std::string(buffer.data(), 4), "xxxx");
    EXPECT_TRUE(file.status());
}

// Opening a FIFO for reading normally waits for a writer; none comes here, so a blocking open
// would hang the test.
TEST(rom_file, RefusesWhatIsNoRegularFileWithoutBlocking) {
    fixtures::temp_dir dir;
    ::mkfifo((dir / "pipe.smc").c_str(), 0644);
    std::filesystem::create_directory(dir / "dir.smc");
    const struct {
        std::string path;
        std::string reason;
    } cases[] = {{dir / "pipe.smc", "Not a regular file"},
                 {dir / "dir.smc", "Is a directory"},
                 {dir / "missing.smc", "No such file or directory"}};
    for (const auto& c : cases) {
        platform::rom_file file(c.path);
        std::array<char, 2> buffer{'a', 'b'};
        EXPECT_EQ(file.read_at(0, buffer), 0u) << c.path;
        EXPECT_EQ(buffer[0], 'a');
        EXPECT_EQ(file.status().reason(), c.reason) << c.path;
    }
}

// A file cut short or grown after it was opened (the open is the seam: the file changes between
// it and the reads) is not taken for the file it was.
TEST(rom_file, AFileThatChangesWhileItIsReadFails) {
    fixtures::temp_dir dir;
    const std::string path = dir / "game.smc";
    fixtures::write_file(path, std::string(4096, 'x'));
    std::array<char, 64> buffer{};
    platform::rom_file shortened(path);
    ASSERT_EQ(::truncate(path.c_str(), 100), 0);
    // The file had 4096 bytes when opened, so 64 were due, but only 100 - 64 = 36 are left.
    EXPECT_EQ(shortened.read_at(64, buffer), 36u);
    EXPECT_EQ(shortened.status().reason(), "the file changed while it was read");

    platform::rom_file grown(path);
    ASSERT_EQ(::truncate(path.c_str(), 200), 0);
    // These 64 bytes lie within the 100 the file had when opened, so the read cannot notice the
    // growth; it takes check_unchanged, after the reads, to find it.
    EXPECT_EQ(grown.read_at(0, buffer), 64u);
    EXPECT_TRUE(grown.status());
    grown.check_unchanged();
    EXPECT_EQ(grown.status().reason(), "the file changed while it was read");
}

}  // namespace
