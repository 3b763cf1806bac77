#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace digest {

// Digests as the lists write them: lowercase hex, a CRC32 as eight digits.
std::string hex_text(const unsigned char* bytes, std::size_t count);
std::string crc32_text(std::uint32_t crc);

}  // namespace digest
