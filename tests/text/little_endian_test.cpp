/*
 * Checks that bytes are put together into an integer lowest first, for lengths from zero to eight,
 * at run time and in a constant expression.
 */
#include "text/little_endian.h"

#include <gtest/gtest.h>

#include <array>

namespace {

TEST(little_endian, ReadsTheLeastSignificantByteFirst) {
    constexpr std::array<unsigned char, 8> bytes{0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0xFF};
    const struct {
        std::size_t length;
        std::uint64_t value;
    } cases[] = {
        {0, 0}, {1, 0x01}, {2, 0x0201}, {4, 0x04030201}, {8, 0xFF07060504030201},
    };
    for (const auto& c : cases) EXPECT_EQ(text::little_endian(bytes.data(), c.length), c.value) << c.length;
    // Signed bytes read as the same bytes.
    const std::array<char, 2> word{'\x34', '\x92'};
    // Sign extension of 0x92, where char is signed, would spoil this value.
    EXPECT_EQ(text::little_endian(word.data(), 2), 0x9234u);
    static_assert(text::little_endian(bytes.data() + 6, 2) == 0xFF07);
}

}  // namespace
