#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "patch/patch_format.h"
#include "platform/status.h"

namespace patch {

// What a BPS or UPS patch says of the file it is made for and the file it makes: their sizes and
// CRC32s, and where its body lies between its header and its footer of three CRC32s.
struct patch_ends {
    std::uint64_t source_size = 0;
    std::uint64_t target_size = 0;
    std::uint32_t source_crc = 0;
    std::uint32_t target_crc = 0;
    std::size_t body = 0;  // the first byte after the header (and a BPS's metadata)
    std::size_t footer = 0;
};

// The most a file made or read by a patch may hold: the largest SNES image with a copier header
// is far below it.
inline constexpr std::uint64_t largest_patched = std::uint64_t{64} << 20;

// Reads a BPS or UPS patch's header and footer, the patch's own CRC32 checked first: a patch cut
// short or damaged is corrupt at the byte where that shows.
platform::Status read_ends(patch_format format, std::string_view patch, patch_ends& ends);

}  // namespace patch
