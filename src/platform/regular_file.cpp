/*
 * Tells files apart, and opens them for reading, by what the system reports of them. One
 * conversion from stat data serves both paths and open descriptors, so that an identity kept from
 * an open file can be compared with what its path names later.
 */
#include "platform/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace platform {
namespace {

file_identity identity_in(const struct stat& info) {
    return {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino),
            static_cast<std::uint64_t>(info.st_size), info.st_mtim.tv_sec, info.st_mtim.tv_nsec};
}

}  // namespace

std::optional<file_identity> identity_of(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return std::nullopt;
    return identity_in(info);
}

// Size and time are left out, so a file written to between the two calls still matches itself.
bool same_file(const std::string& a, const std::string& b) {
    const std::optional<file_identity> one = identity_of(a), other = identity_of(b);
    return one && other && one->device == other->device && one->inode == other->inode;
}

file_kind kind_of(const std::string& path) {
    struct stat info {};
    // Any failure of stat counts as none, a folder that may not be searched included.
    if (::stat(path.c_str(), &info) != 0) return file_kind::none;
    if (S_ISREG(info.st_mode)) return file_kind::regular;
    return S_ISDIR(info.st_mode) ? file_kind::directory : file_kind::other;
}

regular_file open_regular_file(const std::string& path, follow_links follow) {
    regular_file file;
    // O_NONBLOCK lets the open of a FIFO return without a writer, so that fstat can then refuse
    // it.
    file.fd.reset(
        ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | (follow == follow_links::no ? O_NOFOLLOW : 0)));
    struct stat info {};
    if (!file.fd || ::fstat(file.fd.get(), &info) != 0)
        file.status = Status::from_errno();
    else if (S_ISDIR(info.st_mode))
        file.status = Status::from_errno(EISDIR);
    else if (!S_ISREG(info.st_mode))
        file.status = Status::not_a_regular_file();
    else
        file.identity = identity_in(info);
    file.mode = info.st_mode & 07777;
    file.owner = info.st_uid;
    file.group = info.st_gid;
    // The identity is filled only on success, so a refused directory has size 0 though its mode
    // and owner are set.
    file.size = file.identity.size;
    if (!file.status) file.fd.reset();
    return file;
}

bool read_exactly_at(int fd, std::uint64_t at, unsigned char* into, std::size_t length) {
    std::size_t done = 0;
    while (done < length) {
        // pread leaves the descriptor's own offset alone; a result of 0 means the file ended
        // early.
        const ssize_t n = ::pread(fd, into + done, length - done, static_cast<off_t>(at + done));
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

Status rewind(int fd) { return ::lseek(fd, 0, SEEK_SET) == 0 ? Status::success() : Status::from_errno(); }

}  // namespace platform
