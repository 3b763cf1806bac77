#pragma once

#include <cstdint>
#include <string>

#include "archive/archive_entries.h"

namespace archives {

// Whether name is a .zip or .7z archive, in any letter case.
bool is_archive_name(const std::string& name);

// The entries named like images (every file entry with all), each of at most largest_image.
wanted_entries images_of(bool all);

// Opens the archive and hands each wanted entry to take(name, size, reader), its data ready to be
// read, or to refuse(name, reason) when its size is unknown or past the largest wanted, when the
// block of a 7z archive it is packed in asks for a larger dictionary, or when the zip's directory
// or the archive's budget refuses it; take says whether its stream was read whole. Returns what
// stopped the archive, if anything.
platform::Status for_each_entry(const std::string& path, const wanted_entries& wanted, const take_entry& take,
                                const refuse_entry& refuse);

// Reads a whole entry of size bytes into text.
platform::Status read_entry(archive* reader, std::uint64_t size, std::string& text);

}  // namespace archives
