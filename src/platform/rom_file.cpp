/*
 * Opens a ROM file, notes its size once and reads from it by offset. That first size bounds every
 * read, and a file that turns out shorter is reported as changed. The status is shared by all
 * steps: once it holds a failure, reads return 0 and the final check does nothing.
 */
#include "platform/rom_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace platform {
namespace {

Status changed_while_read() { return Status::failure(EIO, "the file changed while it was read"); }

}  // namespace

// AT_FDCWD makes a relative path start from the current directory.
rom_file::rom_file(const std::string& path) : rom_file(AT_FDCWD, path) {}

rom_file::rom_file(int directory_fd, const std::string& name)
    : fd_(::openat(directory_fd, name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)) {
    if (!fd_) {
        status_ = Status::from_errno();
        return;
    }
    struct stat info {};
    if (::fstat(fd_.get(), &info) != 0)
        status_ = Status::from_errno();
    else if (S_ISDIR(info.st_mode))
        status_ = Status::from_errno(EISDIR);
    else if (!S_ISREG(info.st_mode))
        status_ = Status::not_a_regular_file();
    else
        size_ = info.st_size;
}

std::size_t rom_file::read_at(std::int64_t offset, std::span<char> buffer) {
    // Nothing at or past the size is read: a kernel file that claims no size may still give
    // bytes, and is consumed by reading them.
    if (!status_ || offset < 0 || offset >= size_) return 0;
    // With a size of 100, an offset of 90 and a buffer of 16, 10 bytes are wanted.
    const auto wanted = std::min<std::int64_t>(static_cast<std::int64_t>(buffer.size()), size_ - offset);
    std::size_t done = 0;
    while (status_ && done < static_cast<std::size_t>(wanted)) {
        const ssize_t n = ::pread(fd_.get(), buffer.data() + done, static_cast<std::size_t>(wanted) - done,
                                  static_cast<off_t>(offset) + static_cast<off_t>(done));
        // The wanted bytes all lie below the size at open, so an end-of-file here means that the
        // file has shrunk.
        if (n == 0) {
            status_ = changed_while_read();
            break;
        }
        if (n < 0) {
            // An interrupted read leaves the status good and is tried again; any other error ends
            // the loop through its condition, and the bytes read before it are still counted.
            if (errno != EINTR) status_ = Status::from_errno();
            continue;
        }
        done += static_cast<std::size_t>(n);
    }
    return done;
}

void rom_file::check_unchanged() {
    struct stat info {};
    if (!status_) return;
    if (::fstat(fd_.get(), &info) != 0)
        status_ = Status::from_errno();
    else if (info.st_size != size_)
        status_ = changed_while_read();
}

}  // namespace platform
