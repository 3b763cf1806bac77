#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/status.h"

namespace archives {

// What unpacking each entry of a 7z archive takes: the memory its block's coders ask for (the
// dictionary of LZMA and LZMA2, the model of PPMd), in the order of the archive's entries; 0 for
// an entry without data. A block's coders are named in the archive's header, which is read (and
// unpacked, where it is packed itself) before any entry is.
struct seven_zip_header {
    bool found = false;  // whether the file is a 7z archive at all
    platform::Status status;
    std::vector<std::uint64_t> entry_memory;
    // The block each entry's data is packed in, counted from 0; none for an entry without data.
    std::vector<std::optional<std::size_t>> entry_block;
    // The entries' names in UTF-8, as the header lists them, so that what the archive reader
    // finds can be checked against what was judged here.
    std::vector<std::string> entry_names;
};

seven_zip_header read_seven_zip_header(const std::string& path);

}  // namespace archives
