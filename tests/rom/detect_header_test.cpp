/*
 * Sets two header candidates against each other in one image and checks that detect_header settles
 * on the one with the agreeing checksum pair. The image is handed over through a read callback, so
 * no file is involved.
 */
#include "rom/detect_header.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>

#include "support/fixtures.h"

namespace {

// A valid pair at the right place outweighs a title somewhere else.
TEST(detect_header, AValidPairAtItsPlaceIsKept) {
    std::string image = fixtures::rom_image{.size = 0x80000, .header_offset = 0x7FC0}.bytes();
    // The 0x40 bytes cut out here take in the decoy's title, its broken pair and its reset vector
    // at +0x3C.
    const std::string decoy = fixtures::image_with_header_at(0x100000, 0xFFC0, 0x21, 10).substr(0xFFC0, 0x40);
    image.replace(0xFFC0, decoy.size(), decoy);
    const loadermod::header_location found = loadermod::detect_header(
        [&](std::int64_t offset, std::span<char> buffer) {
            const auto at = static_cast<std::size_t>(offset);
            // An offset at or past the end yields length 0, which also keeps the unsigned
            // subtraction from wrapping.
            const std::size_t length = at < image.size() ? std::min(buffer.size(), image.size() - at) : 0;
            std::copy_n(image.data() + at, length, buffer.data());
            return length;
        },
        static_cast<std::int64_t>(image.size()));
    EXPECT_EQ(found.adjustment, 0x7FC0 - loadermod::header_base);
    EXPECT_TRUE(found.headerok);
    EXPECT_TRUE(found.noheader);
}

}  // namespace
