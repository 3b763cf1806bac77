#include "platform/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string_view>

#include "platform/owned_handle.h"
#include "platform/path.h"
#include "platform/regular_file.h"

namespace platform {

Status check_replaceable(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        if (errno != ENOENT) return Status::from_errno();
        struct stat link {};
        // Nothing there is fine, a link to nothing is not: renaming over it would replace the link.
        return ::lstat(path.c_str(), &link) == 0 ? Status::not_a_regular_file() : Status::success();
    }
    if (S_ISDIR(info.st_mode)) return Status::from_errno(EISDIR);
    if (!S_ISREG(info.st_mode)) return Status::not_a_regular_file();
    return Status::success();
}

Status read_whole_file(const std::string& path, std::string& content, std::uint64_t limit,
                       const std::string& too_large) {
    content.clear();
    const regular_file file = open_regular_file(path);
    if (!file.status) return file.status;
    return read_whole_file(file, content, limit, too_large);
}

Status read_whole_file(const regular_file& file, std::string& content, std::uint64_t limit,
                       const std::string& too_large) {
    content.clear();
    if (file.size > limit) return Status::too_large(too_large);
    content.reserve(static_cast<std::size_t>(file.size));
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(file.fd.get(), buffer, sizeof buffer);
        if (n == 0) return Status::success();
        if (n < 0) {
            if (errno == EINTR) continue;
            return Status::from_errno();
        }
        content.append(buffer, static_cast<size_t>(n));
        // A file that grows while it is read is held to the same limit.
        if (content.size() > limit) return Status::too_large(too_large);
    }
}

file_replacement::file_replacement(const std::string& path) {
    // A link is followed, so that the file it names is replaced and the link stays.
    char resolved[PATH_MAX];
    target_ = ::realpath(path.c_str(), resolved) ? std::string(resolved) : path;
    if (status_ = check_replaceable(path); !status_) return;
    struct stat old {};
    existed_ = ::stat(target_.c_str(), &old) == 0;
    mode_ = old.st_mode & 07777;
    // The rename would replace a file that its owner made read-only: refuse as a write would.
    if (existed_ && ::access(target_.c_str(), W_OK) != 0) {
        status_ = Status::from_errno();
        return;
    }
    file_.emplace(target_);
    status_ = file_->status();
}

void file_replacement::write(std::string_view piece) {
    if (!status_) return;
    file_->write(piece);
    status_ = file_->status();
}

Status file_replacement::commit() {
    if (!file_) return status_;
    if (status_ && existed_ && ::fchmod(file_->fd(), mode_) != 0) status_ = Status::from_errno();
    if (status_) status_ = file_->finish();
    if (status_) status_ = file_->move_into_place(true);
    file_.reset();
    remove_abandoned_temporaries(target_);
    return status_;
}

Status replace_file(const std::string& path, std::string_view content) {
    file_replacement file(path);
    file.write(content);
    return file.commit();
}

}  // namespace platform
