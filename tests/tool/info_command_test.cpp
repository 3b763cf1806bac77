#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "archive/hand_built_archives.h"
#include "support/fixtures.h"
#include "tool/tool_run.h"

namespace {

// A custom chip is told by the byte before the record, in a file and in an archive alike.
TEST(info, InfoReadsTheChipSubtypeBeforeTheRecord) {
    fixtures::temp_dir dir;
    std::string image = fixtures::rom_image{.header_offset = 0x7FC0, .romtype = 0xF3}.bytes();
    image[0x7FBF] = 0x10;
    fixtures::write_file(dir / "cx4.smc", image);
    hand_built::write_archive(dir / "cx4.zip", false, {{"cx4.smc", image}});
    for (const char* file : {"cx4.smc", "cx4.zip"}) {
        const tool_run::run r = tool_run::yakrotool({"info", dir / file});
        EXPECT_NE(r.out.find("\nchip: Cx4\n"), std::string::npos) << file << "\n" << r.out;
    }
}

// Each place, with and without a copier header: scoring finds the title the four probes miss,
// and the loader's probes keep reading their fallback place.
TEST(info, FindsTheHeaderAtEachPlaceWhereNoPairIsValid) {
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
            fixtures::write_file(file, std::string(copier, '\0') +
                                           fixtures::image_with_header_at(c.size, c.place, c.mapmode, c.romsize));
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

}  // namespace
