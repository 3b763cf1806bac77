#pragma once

#include <cstdint>
#include <string>

#include "rom/romheader.h"

namespace loadermod {

// What a header record says beyond the details panel, named as the public documentation of the
// cartridge header names it: the region of its country code, its version, the memory map of its
// map-mode byte and the enhancement chip of its cartridge type.
struct cartridge_facts {
    std::string region;
    std::string version;
    std::string maptype;
    std::string chip;
};

// Whether the cartridge type names a custom chip, which the byte just before the record tells
// (its chipset subtype).
bool needs_chip_subtype(const romheader& record);

cartridge_facts facts_of(const romheader& record, std::uint8_t chip_subtype);

}  // namespace loadermod
