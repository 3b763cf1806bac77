#include "platform/mapped_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>

#include <cerrno>

#include "platform/owned_handle.h"

namespace platform {

mapped_file::mapped_file(const std::string& path, std::uint64_t limit, const std::string& too_large) {
    const file_descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!fd) {
        status_ = Status::from_errno();
        return;
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) {
        status_ = Status::from_errno();
        return;
    }
    if (S_ISDIR(info.st_mode)) {
        status_ = Status::from_errno(EISDIR);
        return;
    }
    if (!S_ISREG(info.st_mode)) {
        status_ = Status::not_a_regular_file();
        return;
    }
    if (static_cast<std::uint64_t>(info.st_size) > limit) {
        status_ = Status::failure(EFBIG, too_large);
        return;
    }
    size_ = static_cast<std::size_t>(info.st_size);
    if (size_ == 0) return;
    // Populated at once: one pass over the page tables instead of a fault every few pages.
    data_ = ::mmap(nullptr, size_, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd.get(), 0);
    if (data_ == MAP_FAILED) {
        data_ = nullptr;
        size_ = 0;
        status_ = Status::from_errno();
    }
}

mapped_file::~mapped_file() {
    if (data_) ::munmap(data_, size_);
}

}  // namespace platform
