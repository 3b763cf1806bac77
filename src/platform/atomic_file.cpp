#include "platform/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>

#include "platform/owned_handle.h"

namespace platform {
namespace {

std::string directory_of(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string basename_of(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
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

// A temporary name beside the target, created exclusively so that no other file is touched.
int create_temporary(const std::string& path, std::string& temp_name) {
    static std::atomic<unsigned> counter{0};
    const std::string stem = directory_of(path) + "/." + basename_of(path) + ".";
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp_name = stem + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".tmp";
        const int fd = ::open(temp_name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

}  // namespace

Status read_whole_file(const std::string& path, std::string& content) {
    content.clear();
    file_descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0) return Status::from_errno();
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) return Status::from_errno();
    if (S_ISDIR(info.st_mode)) return Status::from_errno(EISDIR);
    if (!S_ISREG(info.st_mode)) return Status::failure(EINVAL, "not a regular file");
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n == 0) return Status::success();
        if (n < 0) {
            if (errno == EINTR) continue;
            return Status::from_errno();
        }
        content.append(buffer, static_cast<size_t>(n));
    }
}

Status replace_file(const std::string& path, std::string_view content) {
    // A link is followed, so that the file it names is replaced and the link stays.
    char resolved[PATH_MAX];
    const std::string target = ::realpath(path.c_str(), resolved) ? std::string(resolved) : path;
    struct stat old {};
    const bool existed = ::stat(target.c_str(), &old) == 0;
    if (existed && S_ISDIR(old.st_mode)) return Status::from_errno(EISDIR);
    // The rename would replace a file that its owner made read-only: refuse as a write would.
    if (existed && ::access(target.c_str(), W_OK) != 0) return Status::from_errno();

    std::string temp_name;
    file_descriptor fd(create_temporary(target, temp_name));
    if (fd.get() < 0) return Status::from_errno();

    Status result = write_all(fd.get(), content);
    if (result && existed && ::fchmod(fd.get(), old.st_mode & 07777) != 0) result = Status::from_errno();
    if (result && ::fsync(fd.get()) != 0) result = Status::from_errno();
    if (result && ::close(fd.release()) != 0) result = Status::from_errno();
    if (result && ::rename(temp_name.c_str(), target.c_str()) != 0) result = Status::from_errno();
    if (!result) {
        fd.reset();
        ::unlink(temp_name.c_str());
    }
    return result;
}

}  // namespace platform
