#include "platform/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

namespace platform {

regular_file open_regular_file(const std::string& path) {
    regular_file file;
    file.fd.reset(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat info {};
    if (!file.fd || ::fstat(file.fd.get(), &info) != 0)
        file.status = Status::from_errno();
    else if (S_ISDIR(info.st_mode))
        file.status = Status::from_errno(EISDIR);
    else if (!S_ISREG(info.st_mode))
        file.status = Status::not_a_regular_file();
    else
        file.size = static_cast<std::uint64_t>(info.st_size);
    if (!file.status) file.fd.reset();
    return file;
}

}  // namespace platform
