#include "platform/rom_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

rom_file::rom_file(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)) {
    if (!fd_) status_ = Status::from_errno();
}

std::size_t rom_file::read_at(std::int64_t offset, std::span<char> buffer) {
    std::size_t done = 0;
    while (status_ && done < buffer.size()) {
        const ssize_t n = ::pread(fd_.get(), buffer.data() + done, buffer.size() - done,
                                  static_cast<off_t>(offset) + static_cast<off_t>(done));
        if (n == 0) break;
        if (n < 0) {
            // A FIFO, a socket or a terminal cannot be read at an offset.
            if (errno == ESPIPE)
                status_ = Status::failure(EINVAL, "Not a regular file");
            else if (errno != EINTR)
                status_ = Status::from_errno();
            continue;
        }
        done += static_cast<std::size_t>(n);
    }
    return done;
}

}  // namespace platform
