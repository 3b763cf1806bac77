#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/status.h"

namespace digest {

// Whether CRC32 can be made: by ISA-L where it is installed (six times as fast), by zlib
// otherwise. The library is loaded at the first call, so that a run that makes no CRC loads
// neither.
const platform::Status& crc32_available();

// The CRC32 of zip and 7z (the reflected 0xEDB88320 polynomial) of length bytes, continuing crc;
// crc32_available() has said yes.
std::uint32_t crc32_update(std::uint32_t crc, const unsigned char* bytes, std::size_t length);

}  // namespace digest
