#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rom {

// The games list's two patterns: the SNES list (its last piece, star dot blank, takes names
// without an extension) and every file.
inline constexpr const char* snes_pattern = "*.smc;*.sfc;*.swc;*.fig;*.1;*.058;*. ";
inline constexpr const char* all_pattern = "*.*";
// Inside an archive only names that say they are images count: the SNES list without "*. ".
inline constexpr const char* archive_image_pattern = "*.smc;*.sfc;*.swc;*.fig;*.1;*.058";
// The archives a directory's images may be kept in.
inline constexpr const char* archive_pattern = "*.zip;*.7z";
// Satellaview and Sufami Turbo images, which yakrotool reads beside the SNES list (the loader's
// list stays as it is); their own headers are not judged.
inline constexpr const char* satellite_pattern = "*.bs;*.st";

// The pattern the games list is created with, narrower than the SNES list. The window's load
// replaces it with the filter's pattern before the list is first read, so it never decides
// what is shown; it is kept so that the window's controls start as designed.
inline constexpr const char* design_pattern = "*.smc;*.sfc;*.swc";

// Filter 0 is the SNES list; any other choice is every file.
const char* pattern_for(std::int16_t filter);

// The names the games list shows for directory and filter.
std::vector<std::string> games_list(const std::string& directory, std::int16_t filter);

}  // namespace rom
