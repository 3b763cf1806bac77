#include "platform/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string_view>

#include "platform/owned_handle.h"
#include "platform/path.h"
#include "platform/regular_file.h"

namespace platform {
namespace {

// The temporary files of a target are named ".NAME.PID-N.tmp" beside it: the process id tells
// whether the process that made one still runs.
std::string temporary_prefix(const std::string& target) {
    std::string prefix(1, '.');
    return prefix.append(split_path(target).name).append(1, '.');
}

// A temporary name beside the target, created exclusively so that no other file is touched.
int create_temporary(const std::string& path, std::string& temp_name) {
    static std::atomic<unsigned> counter{0};
    const std::string stem = split_path(path).directory + "/" + temporary_prefix(path);
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp_name = stem + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".tmp";
        const int fd = ::open(temp_name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

// The process id in a temporary file's name after the prefix ("PID-N.tmp"), or 0.
pid_t temporary_owner(std::string_view rest) {
    if (!rest.ends_with(".tmp")) return 0;
    const auto dash = rest.find('-');
    if (dash == 0 || dash == std::string_view::npos) return 0;
    pid_t pid = 0;
    for (const char c : rest.substr(0, dash)) {
        if (c < '0' || c > '9' || pid > 4194304) return 0;
        pid = pid * 10 + (c - '0');
    }
    return pid;
}

// Removes the temporary files of target left by saves that were killed: those whose process
// no longer runs. A running process's file, or one whose process cannot be told, stays.
void remove_abandoned_temporaries(const std::string& target) {
    const std::string directory = split_path(target).directory;
    const std::string prefix = temporary_prefix(target);
    const directory_stream dir(::opendir(directory.c_str()));
    if (!dir) return;
    while (const dirent* entry = ::readdir(dir.get())) {
        const std::string_view name = entry->d_name;
        if (!name.starts_with(prefix)) continue;
        const pid_t owner = temporary_owner(name.substr(prefix.size()));
        if (owner <= 0 || owner == ::getpid()) continue;
        if (::kill(owner, 0) != 0 && errno == ESRCH) ::unlinkat(::dirfd(dir.get()), entry->d_name, 0);
    }
}

}  // namespace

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
    fd_.reset(create_temporary(target_, temp_name_));
    if (!fd_)
        status_ = Status::from_errno();
    else
        cleanup_.emplace(temp_name_);
}

file_replacement::~file_replacement() {
    if (fd_) abandon();
}

void file_replacement::write(std::string_view piece) {
    if (status_) status_ = write_all(fd_.get(), piece);
}

Status file_replacement::commit() {
    if (!fd_) return status_;
    if (status_ && existed_ && ::fchmod(fd_.get(), mode_) != 0) status_ = Status::from_errno();
    if (status_ && ::fsync(fd_.get()) != 0) status_ = Status::from_errno();
    if (status_ && ::close(fd_.release()) != 0) status_ = Status::from_errno();
    if (status_ && ::rename(temp_name_.c_str(), target_.c_str()) != 0) status_ = Status::from_errno();
    if (status_) cleanup_.reset();
    if (!status_) abandon();
    remove_abandoned_temporaries(target_);
    return status_;
}

void file_replacement::abandon() {
    fd_.reset();
    ::unlink(temp_name_.c_str());
    cleanup_.reset();
}

Status write_all(int fd, std::string_view content) {
    while (!content.empty()) {
        const ssize_t n = ::write(fd, content.data(), content.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return Status::from_errno();
        }
        content.remove_prefix(static_cast<size_t>(n));
    }
    return Status::success();
}

Status replace_file(const std::string& path, std::string_view content) {
    file_replacement file(path);
    file.write(content);
    return file.commit();
}

}  // namespace platform
