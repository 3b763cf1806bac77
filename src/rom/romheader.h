#pragma once

#include <array>
#include <cstdint>

#include "rom/findheader.h"

namespace loadermod {

// The SNES internal header record, 32 bytes in file order.
struct romheader {
    std::array<char, 21> title{};
    std::uint8_t mapmode = 0;
    std::uint8_t romtype = 0;
    std::uint8_t romsize = 0;
    std::uint8_t sramsize = 0;
    std::uint8_t country = 0;
    std::uint8_t licensee = 0;
    std::uint8_t version = 0;
    std::array<char, 2> complement{};
    std::array<char, 2> checksum{};
};

// The record held by the bytes at the header's position; bytes past the end of the file read
// as 0.
romheader readheader(const header_block& block);

// Whether a title byte lies within 32..126, blank and tilde included.
bool plausible_title_byte(char c);
bool plausible_title(const romheader& record);

}  // namespace loadermod
