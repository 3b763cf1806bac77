#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "platform/owned_handle.h"
#include "platform/status.h"

namespace platform {

// The ROM file channel: a file opened for reading without blocking (a FIFO named like a ROM
// must not hang the loader) and taken as a ROM only when the opened file is a regular one
// ("Not a regular file" otherwise, "Is a directory" for a directory): one open, one fstat and
// the reads. Closed when it goes out of scope.
class rom_file {
   public:
    explicit rom_file(const std::string& path);
    // The file name inside the open directory directory_fd, which spares the system the walk
    // down the directory's own path for each of its files.
    rom_file(int directory_fd, const std::string& name);

    // Reads into buffer the bytes that exist at offset, below the size the file had when it was
    // opened, and returns how many; the rest of the buffer keeps what it held. The first failure
    // is kept in status() and later reads do nothing. A file that ends before the size it had at
    // open has changed while it was read: that is a failure too.
    std::size_t read_at(std::int64_t offset, std::span<char> buffer);

    // Fails as a changed file when the file's size now is not its size at open, so that a reader
    // of the whole file knows that what it read was the file.
    void check_unchanged();

    // The size of the file when it was opened.
    std::int64_t size() const { return size_; }

    // Whether the file opened and every read so far succeeded, or the first failure.
    const Status& status() const { return status_; }

   private:
    file_descriptor fd_;
    std::int64_t size_ = 0;
    Status status_;
};

}  // namespace platform
