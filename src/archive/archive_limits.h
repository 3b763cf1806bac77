#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace archives {

// No SNES image is larger, nor needs more memory to unpack: an archive entry that claims or
// inflates past this, or whose method or block asks for a larger dictionary or model, is refused,
// so that an archive built to expand without end costs nothing.
inline constexpr std::uint64_t largest_image = std::uint64_t{64} << 20;
inline constexpr std::string_view largest_image_words = "64 MiB";

// Why an entry, or what unpacking it asks for (its "dictionary", say), is refused.
std::string image_too_large();
std::string asks_too_much_memory(std::string_view what);

// What reading one archive may take in memory at the most: the largest dictionary an entry may
// ask for, its buffers and its reader's stack.
inline constexpr std::uint64_t archive_reader_memory = std::uint64_t{160} << 20;

}  // namespace archives
