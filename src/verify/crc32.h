#pragma once

#include <cstddef>
#include <cstdint>

namespace verify {

// The CRC32 of zip and 7z (the reflected 0xEDB88320 polynomial) of length bytes, continuing crc:
// by ISA-L where the build has it, by zlib otherwise.
std::uint32_t crc32_update(std::uint32_t crc, const unsigned char* bytes, std::size_t length);

}  // namespace verify
