#include "digest/verify_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "digest/image_digest.h"
#include "platform/rom_file.h"
#include "support/fixtures.h"

namespace {

// An image cut short between its open and its reads is unreadable, never reported with the size
// it had and the digest of what was left.
TEST(verify_file, AnImageThatChangesWhileItIsHashedIsUnreadable) {
    fixtures::temp_dir dir;
    fixtures::rom_image{.size = 0x180000, .header_offset = 0x7FC0, .title = "TWELVE MBIT"}.writeto(dir / "twelve.sfc");
    platform::rom_file file(dir / "twelve.sfc");
    ASSERT_EQ(::truncate((dir / "twelve.sfc").c_str(), 1 << 20), 0);
    const digest::image_report report = digest::verify_file(file);
    EXPECT_EQ(report.status.reason(), "the file changed while it was read");
}

TEST(mirrored_sum, CountsTheRemainderRepeatedToFillThePowerOfTwo) {
    const struct {
        const char* name;
        std::vector<std::pair<std::uint64_t, std::uint64_t>> pieces;  // size, sum
        std::uint16_t sum;
    } cases[] = {
        {"a power of two", {{1024, 5000}}, 5000},
        {"12 Mbit: 8 once, 4 twice", {{0x100000, 100}, {0x80000, 7}}, 114},
        {"20 Mbit: 16 once, 4 four times", {{0x200000, 1}, {0x80000, 3}}, 13},
        {"a remainder that is no power of two", {{8, 1}, {2, 10}, {1, 100}}, 1 + (10 + 100 * 2) * 2},
        {"modulo 65536", {{4, 0x1FFFF}}, 0xFFFF},
        {"nothing", {}, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(digest::mirrored_sum(c.pieces), c.sum) << c.name;
}

}  // namespace
