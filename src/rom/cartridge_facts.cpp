#include "rom/cartridge_facts.h"

#include <array>
#include <cstdio>

namespace loadermod {
namespace {

// A code the documentation gives no name, shown with its value.
std::string unknown(std::uint8_t code) {
    char text[24];
    std::snprintf(text, sizeof text, "unknown (0x%02X)", code);
    return text;
}

std::string region_name(std::uint8_t country) {
    static constexpr std::array<const char*, 18> regions{
        "Japan",   "USA",   "Europe", "Sweden",    "Finland", "Denmark",       "France", "Netherlands", "Spain",
        "Germany", "Italy", "China",  "Indonesia", "Korea",   "International", "Canada", "Brazil",      "Australia"};
    return country < regions.size() ? regions[country] : unknown(country);
}

// Version 0 is 1.0, 1 is 1.1, and so on.
std::string version_text(std::uint8_t version) { return "1." + std::to_string(version); }

// The map-mode byte is 0x20, plus 0x10 for fast ROM, plus the mode in its low bits.
std::string map_type(std::uint8_t mapmode) {
    if ((mapmode & 0xE0) != 0x20) return unknown(mapmode);
    switch (mapmode & 0x0F) {
        case 0x0:
            return "LoROM";
        case 0x1:
            return "HiROM";
        case 0x2:
            return "LoROM (S-DD1)";
        case 0x3:
            return "SA-1";
        case 0x5:
            return "ExHiROM";
        case 0xA:
            return "ExHiROM (SPC7110)";
        default:
            break;
    }
    return unknown(mapmode);
}

// The cartridge type's low bits say whether a chip is there at all (3 and above), its high bits
// which; a custom chip is told by the subtype.
std::string chip_name(std::uint8_t romtype, std::uint8_t subtype) {
    if ((romtype & 0x0F) < 3) return "none";
    switch (romtype >> 4) {
        case 0x0:
            return "DSP";
        case 0x1:
            return "SuperFX";
        case 0x2:
            return "OBC1";
        case 0x3:
            return "SA-1";
        case 0x4:
            return "S-DD1";
        case 0x5:
            return "S-RTC";
        case 0xE:
            return "other";
        case 0xF:
            switch (subtype) {
                case 0x00:
                    return "SPC7110";
                case 0x01:
                    return "ST010/ST011";
                case 0x02:
                    return "ST018";
                case 0x10:
                    return "Cx4";
                default:
                    return "other";
            }
        default:
            break;
    }
    return "other";
}

}  // namespace

bool needs_chip_subtype(const romheader& record) { return (record.romtype & 0x0F) >= 3 && record.romtype >> 4 == 0xF; }

cartridge_facts facts_of(const romheader& record, std::uint8_t chip_subtype) {
    return {region_name(record.country), version_text(record.version), map_type(record.mapmode),
            chip_name(record.romtype, chip_subtype)};
}

}  // namespace loadermod
