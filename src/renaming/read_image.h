#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "collection/dat_matching.h"
#include "digest/verify_file.h"

namespace renaming {

// One image read, the ROM it is in the lists, and the path given that it came from.
struct read_image {
    std::string file;
    std::optional<std::string> entry;
    digest::image_report image;
    collection::dat_match match;
    std::size_t operand = 0;
};

}  // namespace renaming
