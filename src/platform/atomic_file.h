#pragma once

#include <string>
#include <string_view>

#include "platform/status.h"

namespace platform {

// Reads a whole file. A missing file is reported as ENOENT so that callers can tell it apart.
Status read_whole_file(const std::string& path, std::string& content);

// Whether path may be replaced by a file: nothing is there, or a regular file (or a link to
// one). A directory is refused as EISDIR; a device, FIFO, socket or a link that points nowhere
// as "Not a regular file", so that no rename ever puts a file in their place.
Status check_replaceable(const std::string& path);

// Replaces the file at path with content: a temporary file in the same directory is written,
// flushed and renamed over the target, so that a failure or a crash at any point leaves either
// the old file or the new one, never a mixture. What check_replaceable refuses is refused; an
// existing file keeps its permission bits, and one that may not be written is refused. A link is
// followed: its target is replaced. Temporary files of the target that killed processes left
// behind are removed.
Status replace_file(const std::string& path, std::string_view content);

}  // namespace platform
