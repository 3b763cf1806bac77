/*
 * Checks the search for the cartridge header from the bottom up: bytes to a number, two numbers to
 * a checksum pair, and the pair to one of four places in a file. findheader tries the places in
 * order, takes the first valid pair and otherwise falls back to the first place with headerok
 * false. Images are filled with 0xAA, which can form no valid pair, so only the pairs put in by a
 * case count.
 */
#include "rom/findheader.h"

#include <gtest/gtest.h>

#include "rom/wordvalue.h"
#include "support/fixtures.h"

namespace {

using fixtures::put_pair;

// The first byte weighs most: "AB" is 65 * 256 + 66 = 16706. A value above 0x7FFFFFFF gives 0, but
// length alone is no overflow, since leading zeros add nothing: five bytes ending in 1 give 1.
TEST(wordvalue, ReadsBase256DigitsAndGives0OnOverflow) {
    EXPECT_EQ(loadermod::wordvalue(""), 0);
    EXPECT_EQ(loadermod::wordvalue("  "), 8224);
    EXPECT_EQ(loadermod::wordvalue("AB"), 16706);
    EXPECT_EQ(loadermod::wordvalue(std::string("\x7f\xff\xff\xff", 4)), 0x7FFFFFFF);
    EXPECT_EQ(loadermod::wordvalue(std::string("\x80\0\0\0", 4)), 0);
    EXPECT_EQ(loadermod::wordvalue(std::string(5, '\x01')), 0);
    EXPECT_EQ(loadermod::wordvalue(std::string(40000, '\0')), 0);
    EXPECT_EQ(loadermod::wordvalue(std::string("\0\0\0\0\x01", 5)), 1);
}

// The adjustment is added to 0x81C0 to get the record's offset: -0x200 gives 0x7FC0 and 0x7E00
// gives 0xFFC0.
struct expected_location {
    std::int32_t adjustment;
    bool headerok;
    bool noheader;
};

// Each pair is the offset of its complement, 0x1C into the record, followed by complement and
// checksum.
struct locator_case {
    const char* name;
    std::size_t size;
    std::vector<std::pair<std::size_t, std::pair<std::uint16_t, std::uint16_t>>> pairs;
    expected_location expected;
};

// Bytes 0 and 1 form one word, bytes 2 and 3 the other. A valid pair gives 0xFFFF, as 0x3412 ^
// 0xCBED does.
TEST(checkpair, XorsTheWordValues) {
    EXPECT_EQ(loadermod::checkpair(std::string("\x34\x12\xcb\xed", 4)), 0xFFFF);
    EXPECT_EQ(loadermod::checkpair(std::string("\0\0\0\0", 4)), 0);
    EXPECT_EQ(loadermod::checkpair("AB  "), 0x4142 ^ 0x2020);
}

// Equal words XOR to 0, which is why 0000 twice and FFFF twice are rejected, while 0000 with FFFF
// passes. Where two places hold valid pairs, the earlier probe decides.
TEST(findheader, ProbesTheFourLayoutsInOrder) {
    const locator_case cases[] = {
        {"probe 1: LoROM behind a copier header", 0x10200, {{0x81DC, {0x3412, 0xCBED}}}, {0, true, false}},
        {"probe 2: HiROM behind a copier header", 0x10200, {{0x101DC, {0x0000, 0xFFFF}}}, {0x8000, true, false}},
        {"probe 3: LoROM without a copier header", 0x10000, {{0x7FDC, {0xFFFF, 0x0000}}}, {-0x200, true, true}},
        {"probe 4: HiROM without a copier header", 0x10000, {{0xFFDC, {0x1234, 0xEDCB}}}, {0x7E00, true, true}},
        {"probe 1 wins over probe 3",
         0x10200,
         {{0x81DC, {0x3412, 0xCBED}}, {0x7FDC, {0x3412, 0xCBED}}},
         {0, true, false}},
        {"a 32 KiB image without copier header", 0x8000, {{0x7FDC, {0x5555, 0xAAAA}}}, {-0x200, true, true}},
        {"both 0000 rejected", 0x10200, {{0x81DC, {0x0000, 0x0000}}}, {0, false, false}},
        {"both FFFF rejected", 0x10200, {{0x81DC, {0xFFFF, 0xFFFF}}}, {0, false, false}},
        {"no pair anywhere", 0x10200, {}, {0, false, false}},
        {"empty file", 0, {}, {0, false, false}},
    };
    fixtures::temp_dir dir;
    for (const auto& c : cases) {
        std::string image(c.size, '\xAA');
        for (const auto& [offset, pair] : c.pairs) put_pair(image, offset, pair.first, pair.second);
        fixtures::write_file(dir / "rom.smc", image);
        platform::rom_file file(dir / "rom.smc");
        const auto found = loadermod::findheader(file);
        EXPECT_TRUE(file.status()) << c.name;
        const auto record_at = static_cast<std::size_t>(0x81C0 + found.adjustment);
        // A block holds up to 32 bytes of the record. The size is compared first because the
        // subtraction is unsigned and would wrap for a file that ends before the record, as the
        // empty one does.
        EXPECT_EQ(found.block.available, std::min<std::size_t>(32, c.size > record_at ? c.size - record_at : 0))
            << c.name;
        EXPECT_EQ(found.adjustment, c.expected.adjustment) << c.name;
        EXPECT_EQ(found.headerok, c.expected.headerok) << c.name;
        EXPECT_EQ(found.noheader, c.expected.noheader) << c.name;
    }
}

TEST(findheader, AFileThatEndsInsideAProbeReadsBlanksForTheMissingBytes) {
    fixtures::temp_dir dir;
    // The complement 0xDFDF lies whole in the file; of the checksum only 0x20 is there and the
    // missing byte reads as a blank: 0xDFDF ^ 0x2020 is a valid pair.
    std::string image(0x81DC + 3, '\xAA');
    image[0x81DC] = '\xDF';
    image[0x81DD] = '\xDF';
    image[0x81DE] = '\x20';
    fixtures::write_file(dir / "cut.smc", image);
    platform::rom_file file(dir / "cut.smc");
    const auto found = loadermod::findheader(file);
    EXPECT_TRUE(found.headerok);
    EXPECT_EQ(found.adjustment, 0);
    // Now one byte of the complement is left and three blanks follow: 0xDF20 ^ 0x2020 is 0xFF00,
    // so the pair is no longer valid.
    image.resize(0x81DC + 1);
    fixtures::write_file(dir / "cut.smc", image);
    platform::rom_file shorter(dir / "cut.smc");
    EXPECT_FALSE(loadermod::findheader(shorter).headerok);
}

}  // namespace
