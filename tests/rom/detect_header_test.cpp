#include "rom/detect_header.h"

#include <gtest/gtest.h>

#include "archive/hand_built_archives.h"
#include "support/fixtures.h"
#include "tool/tool_run.h"

namespace {

// An image of filler with one header record, its pair broken, at place: the map-mode byte and
// the ROM size byte as that place's images have them, and a reset vector into ROM.
std::string image_with_header_at(std::size_t size, std::size_t place, std::uint8_t mapmode, std::uint8_t romsize) {
    std::string image(size, '\xAA');
    std::string record = "DETECT ME            ";
    record += static_cast<char>(mapmode);
    record += '\0';
    record += static_cast<char>(romsize);
    record += std::string("\0\x01\x33\x00", 4);
    record += std::string("\x34\x12\x34\x12", 4);  // complement and checksum that do not agree
    image.replace(place, record.size(), record);
    image[place + 0x3C] = '\x00';
    image[place + 0x3D] = '\x80';
    return image;
}

// Each place, with and without a copier header: scoring finds the title the four probes miss,
// and the loader's probes keep reading their fallback place.
TEST(detect_header, FindsTheHeaderAtEachPlaceWhereNoPairIsValid) {
    const struct {
        const char* name;
        std::size_t size, place;
        std::uint8_t mapmode, romsize;
    } cases[] = {
        {"LoROM", 0x80000, 0x7FC0, 0x20, 9},
        {"fast HiROM", 0x100000, 0xFFC0, 0x31, 10},
        {"ExHiROM", 0x600000, 0x40FFC0, 0x25, 13},
    };
    fixtures::temp_dir dir;
    for (const auto& c : cases) {
        for (const std::size_t copier : {std::size_t{0}, std::size_t{0x200}}) {
            const std::string file = dir / "image.smc";
            fixtures::write_file(
                file, std::string(copier, '\0') + image_with_header_at(c.size, c.place, c.mapmode, c.romsize));
            const tool_run::run detected = tool_run::yakrotool({"info", "--detect", file});
            EXPECT_NE(detected.out.find("\ntitle: DETECT ME            \n"), std::string::npos)
                << c.name << ", copier " << copier << "\n"
                << detected.out;
            EXPECT_NE(detected.out.find("\nregion: USA\n"), std::string::npos) << c.name;
            // The probes' fallback is the LoROM place behind a copier header: only there do they
            // read the title too.
            const tool_run::run probed = tool_run::yakrotool({"info", file});
            const bool fallback_place = copier != 0 && c.place == 0x7FC0;
            EXPECT_EQ(probed.out.find("DETECT ME") != std::string::npos, fallback_place)
                << c.name << ", copier " << copier;
            // verify judges the checksum by the place found: here a pair that is no pair.
            const tool_run::run verified = tool_run::yakrotool({"verify", "--json", "--detect", file});
            EXPECT_NE(verified.out.find("\"checksum\":\"none\""), std::string::npos) << c.name << verified.out;
        }
    }
}

// A valid pair at the right place outweighs a title somewhere else.
TEST(detect_header, AValidPairAtItsPlaceIsKept) {
    std::string image = fixtures::rom_image{.size = 0x80000, .header_offset = 0x7FC0}.bytes();
    const std::string decoy = image_with_header_at(0x100000, 0xFFC0, 0x21, 10).substr(0xFFC0, 0x40);
    image.replace(0xFFC0, decoy.size(), decoy);
    const loadermod::header_location found = loadermod::detect_header(
        [&](std::int64_t offset, std::span<char> buffer) {
            const auto at = static_cast<std::size_t>(offset);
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
