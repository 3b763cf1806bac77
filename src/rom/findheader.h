#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "platform/rom_file.h"

namespace loadermod {

// Where the LoROM header lies in a file with a copier header; findheader's adjustment is
// relative to it.
inline constexpr std::int32_t header_base = 0x81C0;
inline constexpr std::size_t romheader_size = 32;

// The 32 bytes at a header position, as many as the file holds there.
struct header_block {
    std::array<char, romheader_size> bytes{};
    std::size_t available = 0;
};

struct header_location {
    std::int32_t adjustment = 0;  // the header lies at header_base + adjustment
    bool headerok = false;        // a probe found a valid complement/checksum pair
    bool noheader = false;        // that probe presumes a file without a copier header
    header_block block;           // the record's bytes at that position
};

// The XOR of the word values of a complement and a checksum, two bytes each.
std::int32_t checkpair(std::string_view complement_and_checksum);

// Probes the four complement/checksum positions in turn and returns the first whose pair XORs to
// 0xFFFF; when none does, the layout of the first probe with both flags false. Each probe reads
// the whole record at its position, so the record costs no read of its own; bytes of a pair
// past the end of the file read as blanks.
header_location findheader(platform::rom_file& file);

// The same probes over any bytes: read_at puts into a buffer the bytes that exist at an offset
// and returns how many (an archive entry's bytes, kept as they streamed past).
using byte_reader = std::function<std::size_t(std::int64_t offset, std::span<char> buffer)>;
header_location findheader(const byte_reader& read_at);

}  // namespace loadermod
