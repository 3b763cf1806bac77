#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/status.h"

namespace archives {

// What a zip archive's central directory says of an entry, and why the entry may not be
// unpacked (empty where it may).
struct zip_entry {
    std::string name;
    std::uint16_t method = 0;
    std::uint64_t packed_size = 0;
    std::uint64_t header_at = 0;
    std::string refused;
};

// The entries of the zip archive open at fd, of file_size bytes, in the directory's order, or
// found false where the file has no zip directory (it is no zip, or a damaged one, which the
// archive reader then tells). An entry is refused when its data overlaps another entry's (a
// zip bomb shares one packed stream among many entries; no archiver writes that), or when its
// method asks for more memory than 64 MiB: PPMd by its model size, LZMA and XZ by their
// dictionary, all given in the entry's first bytes.
struct zip_directory {
    bool found = false;
    std::vector<zip_entry> entries;
};

zip_directory read_zip_directory(int fd, std::uint64_t file_size);

}  // namespace archives
