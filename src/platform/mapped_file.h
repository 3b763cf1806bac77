#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/status.h"

namespace platform {

// A regular file's bytes mapped read-only into memory, for reading a large file once: its pages
// come from the page cache without being copied. A file larger than the limit, a directory, a
// device or a FIFO is refused without being read (nor waited on).
class mapped_file {
   public:
    mapped_file(const std::string& path, std::uint64_t limit, const std::string& too_large);
    ~mapped_file();
    mapped_file(const mapped_file&) = delete;
    mapped_file& operator=(const mapped_file&) = delete;

    const Status& status() const { return status_; }
    std::string_view bytes() const { return {static_cast<const char*>(data_), size_}; }

   private:
    Status status_;
    void* data_ = nullptr;
    std::size_t size_ = 0;
};

}  // namespace platform
