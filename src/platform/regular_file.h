#pragma once

#include <cstdint>
#include <string>

#include "platform/owned_handle.h"
#include "platform/status.h"

namespace platform {

// A regular file opened for reading without waiting on it: the type is taken from the open
// descriptor, so that a FIFO or a device named like a file is refused ("Not a regular file", a
// directory as EISDIR) and never blocks the caller.
struct regular_file {
    file_descriptor fd;
    Status status;
    std::uint64_t size = 0;
};

regular_file open_regular_file(const std::string& path);

}  // namespace platform
