#pragma once

#include <functional>
#include <string>

#include "digest/verify_file.h"
#include "platform/status.h"
#include "rom/header_probe.h"

namespace archives {

// Reads the images inside a zip or 7z archive as streams: each file entry whose base name matches
// the SNES patterns (every file entry with all) is digested as verify_file digests a file, and
// handed to image with its path inside the archive; its checksum is judged by the header that
// locator finds. Returns the failure that stopped the reading of the archive (a damaged
// archive), or success.
platform::Status verify_archive(
    const std::string& path, bool all, const loadermod::header_locator& locator,
    const std::function<void(const std::string& entry, const digest::image_report&)>& image);

}  // namespace archives
