#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/status.h"
#include "rom/game_details.h"
#include "rom/header_probe.h"
#include "verify/verify_file.h"

namespace verify {

// No SNES image is larger: an archive entry that claims or inflates past this is refused, so that
// an archive built to expand without end costs nothing.
inline constexpr std::uint64_t largest_image = std::uint64_t{64} << 20;

// What reading one archive may take in memory at the most: the largest dictionary an entry may
// ask for, its buffers and its reader's stack.
inline constexpr std::uint64_t archive_reader_memory = std::uint64_t{160} << 20;

// Whether name is a .zip or .7z archive, in any letter case.
bool is_archive_name(const std::string& name);

// Reads the images inside a zip or 7z archive as streams: each file entry whose base name matches
// the SNES patterns (every file entry with all) is digested as verify_file digests a file, and
// handed to image with its path inside the archive; its checksum is judged by the header that
// locator finds. Returns the failure that stopped the reading
// of the archive (a damaged archive), or success.
platform::Status verify_archive(const std::string& path, bool all, const loadermod::header_locator& locator,
                                const std::function<void(const std::string& entry, const image_report&)>& image);

// The details panel of each image entry of a zip or 7z archive, reading each entry only as far
// as the locator and the record need; an entry's saved game is looked for beside the archive.
platform::Status archive_details(
    const std::string& path, bool all, const loadermod::header_locator& locator,
    const std::function<void(const std::string& entry, const loadermod::game_details&)>& game);

// The DAT files inside a zip or 7z archive (entries named *.dat or *.xml, in any letter case),
// each read whole and handed to dat with its name, or with the reason it could not be read;
// before_reading is told the size an entry claims before it is read into memory. Returns the
// failure that stopped the reading of the archive, or success.
platform::Status archive_dats(
    const std::string& path, const std::function<void(std::uint64_t size)>& before_reading,
    const std::function<void(const std::string& entry, const platform::Status& status, std::string_view text)>& dat);

}  // namespace verify
