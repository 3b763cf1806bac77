#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "dat/dat_file.h"

namespace dat {

// The writing of Logiqx XML DATs, which the Logiqx reader and other tools read back exactly.

// A text in XML: the five specials and the blanks that a reader would fold (tab, line feed,
// carriage return) as references, so that it reads back exactly; nullopt where it holds what XML
// 1.0 cannot (another control byte, U+FFFE or U+FFFF, bytes that are no UTF-8).
std::optional<std::string> xml_text(std::string_view text);

// The start of a DAT, to the end of its header: its name (also its description) and version,
// each already XML text.
std::string logiqx_start(std::string_view name, std::string_view version);

// A game of the lists with its ROMs, each with its size and the digests the list gives; nullopt
// where XML 1.0 cannot hold a name of it.
std::optional<std::string> logiqx_game(const dat_list& dats, std::size_t game, std::span<const dat_rom> roms);

inline constexpr std::string_view logiqx_end = "</datafile>\n";

}  // namespace dat
