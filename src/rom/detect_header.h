#pragma once

#include <cstdint>

#include "rom/findheader.h"

namespace loadermod {

// How far into a file detect_header reads: past the ExHiROM place behind a copier header, to the
// end of its reset vector.
inline constexpr std::int64_t detect_reach = 0x40FFC0 + 0x200 + 0x40;

// Finds the header by scoring what each place holds, for images whose complement and checksum
// do not agree: the LoROM, HiROM and ExHiROM places (behind a copier header where the size
// leaves 512 bytes after whole kilobytes) each earn points for a map-mode byte that names their
// map, a valid complement pair, a reset vector at or above 0x8000, a ROM size byte that fits
// the image's size, and a printable title; the best place is taken, the earlier on a tie. The
// verdict flags say what the place holds: headerok for a valid pair, noheader for no copier
// header.
header_location detect_header(const byte_reader& read_at, std::int64_t size);

}  // namespace loadermod
