#pragma once

#include <array>
#include <cstdint>

#include "platform/romfile.h"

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

inline constexpr std::size_t romheadersize = 32;

// The record at offset; bytes past the end of the file read as 0.
romheader readheader(platform::romfile& file, std::int64_t offset);

}  // namespace loadermod
