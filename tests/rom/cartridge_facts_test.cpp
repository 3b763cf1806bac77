/*
 * Derives the descriptive texts of a cartridge from single header bytes and compares them with a
 * table. Each row supplies the country, version, map mode, ROM type and chip subtype, and facts_of
 * turns them into region, version, map type and chip texts. The same rows also drive
 * needs_chip_subtype, so a new row tests both functions at once.
 */
#include "rom/cartridge_facts.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "support/fixtures.h"

namespace {

TEST(cartridge_facts, NamesRegionVersionMapAndChipAsTheHeaderDocumentationDoes) {
    // The subtype decides between chips that share a ROM type: 0xF5 gives SPC7110 with subtype
    // 0x00 but ST018 with 0x02. Codes without a name of their own keep their byte in the text, as
    // in "unknown (0x42)".
    const struct {
        std::uint8_t country, version, mapmode, romtype, subtype;
        loadermod::cartridge_facts facts;
    } cases[] = {
        {0x01, 0, 0x20, 0x00, 0, {"USA", "1.0", "LoROM", "none"}},
        {0x02, 1, 0x31, 0x02, 0, {"Europe", "1.1", "HiROM", "none"}},
        {0x00, 0, 0x20, 0x03, 0, {"Japan", "1.0", "LoROM", "DSP"}},
        {0x00, 0, 0x20, 0x13, 0, {"Japan", "1.0", "LoROM", "SuperFX"}},
        {0x00, 0, 0x20, 0x1A, 0, {"Japan", "1.0", "LoROM", "SuperFX"}},
        {0x00, 0, 0x20, 0x25, 0, {"Japan", "1.0", "LoROM", "OBC1"}},
        {0x01, 0, 0x23, 0x35, 0, {"USA", "1.0", "SA-1", "SA-1"}},
        {0x00, 0, 0x32, 0x43, 0, {"Japan", "1.0", "LoROM (S-DD1)", "S-DD1"}},
        {0x00, 0, 0x35, 0x55, 0, {"Japan", "1.0", "ExHiROM", "S-RTC"}},
        {0x00, 0, 0x20, 0xE3, 0, {"Japan", "1.0", "LoROM", "other"}},
        {0x00, 0, 0x3A, 0xF5, 0x00, {"Japan", "1.0", "ExHiROM (SPC7110)", "SPC7110"}},
        {0x01, 0, 0x30, 0xF6, 0x01, {"USA", "1.0", "LoROM", "ST010/ST011"}},
        {0x00, 0, 0x30, 0xF5, 0x02, {"Japan", "1.0", "LoROM", "ST018"}},
        {0x01, 0, 0x20, 0xF3, 0x10, {"USA", "1.0", "LoROM", "Cx4"}},
        {0x11, 2, 0x27, 0x00, 0, {"Australia", "1.2", "unknown (0x27)", "none"}},
        {0x42, 0, 0x00, 0x02, 0, {"unknown (0x42)", "1.0", "unknown (0x00)", "none"}},
    };
    for (const auto& c : cases) {
        loadermod::romheader record;
        record.country = c.country;
        record.version = c.version;
        record.mapmode = c.mapmode;
        record.romtype = c.romtype;
        const loadermod::cartridge_facts facts = loadermod::facts_of(record, c.subtype);
        const std::string shown = facts.region + "|" + facts.version + "|" + facts.maptype + "|" + facts.chip;
        EXPECT_EQ(shown, c.facts.region + "|" + c.facts.version + "|" + c.facts.maptype + "|" + c.facts.chip)
            << "romtype " << int{c.romtype};
        // The subtype is needed when the upper four bits of the ROM type are 0xF: 0xF3 >> 4 is
        // 0xF, while 0xE3 >> 4 is 0xE and the chip is just "other".
        EXPECT_EQ(loadermod::needs_chip_subtype(record), c.romtype >> 4 == 0xF) << "romtype " << int{c.romtype};
    }
}

}  // namespace
