#pragma once

#include <cstddef>
#include <cstdint>

namespace text {

// The unsigned number that length bytes (8 at the most) hold, the least significant first, as
// zip and 7z archives, UTF-16LE and SNES headers store their numbers.
template <typename Byte>
constexpr std::uint64_t little_endian(const Byte* bytes, std::size_t length) {
    std::uint64_t value = 0;
    for (std::size_t i = length; i-- > 0;) value = value << 8 | static_cast<unsigned char>(bytes[i]);
    return value;
}

}  // namespace text
