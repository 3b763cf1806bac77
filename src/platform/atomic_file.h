#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/regular_file.h"
#include "platform/status.h"
#include "platform/temporary_file.h"

namespace platform {

// Reads a whole file of at most limit bytes; a larger one is refused unread (EFBIG, with
// too_large as the reason). A missing file is reported as ENOENT so that callers can tell it apart.
Status read_whole_file(const std::string& path, std::string& content, std::uint64_t limit,
                       const std::string& too_large);
// The same for a file opened already, from where it stands.
Status read_whole_file(const regular_file& file, std::string& content, std::uint64_t limit,
                       const std::string& too_large);

// Whether path may be replaced by a file: nothing is there, or a regular file (or a link to
// one). A directory is refused as EISDIR; a device, FIFO, socket or a link that points nowhere
// as "Not a regular file", so that no rename ever puts a file in their place.
Status check_replaceable(const std::string& path);

// A file written piece by piece that replaces the file at path when committed: a temporary file
// in the same directory is written, flushed and renamed over the target, so that a failure or a
// crash at any point leaves either the old file or the new one, never a mixture. What
// check_replaceable refuses is refused; an existing file keeps its permission bits, and one that
// may not be written is refused. A link is followed: its target is replaced. Temporary files of
// the target that killed processes left behind are removed. Dropped before it is committed, it
// leaves the old file as it was.
class file_replacement {
   public:
    explicit file_replacement(const std::string& path);
    file_replacement(const file_replacement&) = delete;
    file_replacement& operator=(const file_replacement&) = delete;

    // The first failure so far: a write after it does nothing.
    const Status& status() const { return status_; }
    void write(std::string_view piece);
    Status commit();

   private:
    std::string target_;
    std::optional<temporary_file> file_;  // until it is committed
    bool existed_ = false;
    unsigned mode_ = 0;
    Status status_;
};

// Replaces the file at path with content, as a file_replacement does.
Status replace_file(const std::string& path, std::string_view content);

}  // namespace platform
