#pragma once

#include <cstdint>

#include "platform/romfile.h"

namespace loadermod {

// Where the LoROM header lies in a file with a copier header; findheader's adjustment is
// relative to it.
inline constexpr std::int32_t headerbase = 0x81C0;

struct headerlocation {
    std::int32_t adjustment = 0;  // the header lies at headerbase + adjustment
    bool headerok = false;        // a probe found a valid complement/checksum pair
    bool noheader = false;        // that probe presumes a file without a copier header
};

// The XOR of the word values of the two bytes at position and the two at position + 2; bytes
// past the end of the file read as blanks.
std::int32_t checkpair(platform::romfile& file, std::int32_t position);

// Probes the four complement/checksum positions in turn and returns the first whose pair XORs to
// 0xFFFF; when none does, the layout of the first probe with both flags false.
headerlocation findheader(platform::romfile& file);

}  // namespace loadermod
