#include "platform/mapped_file.h"

#include <sys/mman.h>

#include <cerrno>

#include "platform/regular_file.h"

namespace platform {

mapped_file::mapped_file(const std::string& path, std::uint64_t limit, const std::string& too_large) {
    const regular_file file = open_regular_file(path);
    if (!file.status) {
        status_ = file.status;
        return;
    }
    if (file.size > limit) {
        status_ = Status::too_large(too_large);
        return;
    }
    size_ = static_cast<std::size_t>(file.size);
    if (size_ == 0) return;
    // Populated at once: one pass over the page tables instead of a fault every few pages.
    data_ = ::mmap(nullptr, size_, PROT_READ, MAP_PRIVATE | MAP_POPULATE, file.fd.get(), 0);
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
