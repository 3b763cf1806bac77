#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "digest/verify_file.h"
#include "platform/status.h"

namespace patch {

// An image to patch: a loose file, or the one entry named like an image of a zip or 7z archive.
struct image_file {
    std::string bytes;
    std::optional<std::string> entry;  // its name inside the archive
};

platform::Status read_image(const std::string& path, image_file& image);

// A patch file's bytes, of at most 64 MiB.
platform::Status read_patch(const std::string& path, std::string& bytes);

// Writes a patched file at path under a temporary name in its folder, syncs it, reads it back and
// checks its size and CRC32 against bytes, then gives it its name (over a file there only with
// replace). Returns the file as verification read it back, for its digests and the lists, its
// status the first failure. Cut off anywhere, it leaves no partial file.
digest::image_report write_checked(const std::string& path, std::string_view bytes, bool replace);

}  // namespace patch
