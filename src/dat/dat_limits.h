#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace dat {

// No DAT file is larger: a larger one is refused before it is read.
inline constexpr std::uint64_t largest_dat = std::uint64_t{1} << 30;
inline constexpr const char* dat_too_large = "larger than 1 GiB, which no DAT file is";

// No real game, ROM or list has a longer name: a longer one is refused, so that a name cannot be
// blown up (by entities that expand in XML) past what the list's text holds.
inline constexpr std::size_t largest_name = std::size_t{64} << 10;
inline constexpr std::string_view name_too_long = "longer than 64 KiB, which no real name is";

inline constexpr std::string_view not_a_dat = "not a DAT file (neither Logiqx XML nor clrmamepro text)";

// A list may take three times its text in memory, the text included: the store of its names and
// its ROMs' rows and indexes fit well within that for any list in circulation. A text that needs
// more is refused, not read until the machine's memory is gone.
inline constexpr std::uint64_t list_memory_factor = 3;
inline constexpr std::string_view list_out_of_memory = "needs more memory than a list may take (three times its size)";

}  // namespace dat
