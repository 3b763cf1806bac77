/*
 * Reads a regular file whole into a string, and replaces a file's content through a temporary file
 * beside it. A replacement is written, given the old permissions, synced and closed under the
 * temporary name before a rename puts it over the target, so whoever opens the path finds the old
 * content or the new. The steps pass a Status along: the first failure skips the steps after it,
 * and the temporary file is then removed.
 */
#include "platform/atomicfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <atomic>

#include "platform/ownedhandle.h"

namespace platform {
namespace {

// The temporary file has to be in the target's own directory, since a rename cannot cross file
// systems. "a.ini" gives ".", "/a.ini" gives "/" and "/x/a.ini" gives "/x".
std::string directoryof(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string basenameof(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

Status writeall(int fd, std::string_view content) {
    while (!content.empty()) {
        const ssize_t n = ::write(fd, content.data(), content.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return Status::fromerrno();
        }
        // A write may take fewer bytes than it was given; what is left goes round again.
        content.remove_prefix(static_cast<size_t>(n));
    }
    return Status::success();
}

// A temporary name beside the target, created exclusively so that no other file is touched.
int createtemporary(const std::string& path, std::string& tempname) {
    // The process id keeps processes apart and this shared counter the threads within one. A name
    // that is taken all the same makes O_EXCL fail with EEXIST, and the next number is tried.
    static std::atomic<unsigned> counter{0};
    const std::string stem = directoryof(path) + "/." + basenameof(path) + ".";
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempname = stem + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".tmp";
        const int fd = ::open(tempname.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

}  // namespace

Status readwholefile(const std::string& path, std::string& content) {
    content.clear();
    // O_NONBLOCK keeps the open from waiting on a FIFO that has no writer. The kind is then
    // checked on the descriptor, not the path, so the file checked is the one read.
    file_descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0) return Status::fromerrno();
    struct stat info{};
    if (::fstat(fd.get(), &info) != 0) return Status::fromerrno();
    if (S_ISDIR(info.st_mode)) return Status::fromerrno(EISDIR);
    if (!S_ISREG(info.st_mode)) return Status::failure(EINVAL, "not a regular file");
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n == 0) return Status::success();
        if (n < 0) {
            if (errno == EINTR) continue;
            return Status::fromerrno();
        }
        content.append(buffer, static_cast<size_t>(n));
    }
}

Status replacefile(const std::string& requested, std::string_view content) {
    // A link is followed, so that the file it names is replaced and the link stays.
    char resolved[PATH_MAX];
    const std::string path = ::realpath(requested.c_str(), resolved) ? std::string(resolved) : requested;
    struct stat old{};
    const bool existed = ::stat(path.c_str(), &old) == 0;
    if (existed && S_ISDIR(old.st_mode)) return Status::fromerrno(EISDIR);
    // The rename would replace a file that its owner made read-only: refuse as a write would.
    if (existed && ::access(path.c_str(), W_OK) != 0) return Status::fromerrno();

    std::string tempname;
    file_descriptor fd(createtemporary(path, tempname));
    if (fd.get() < 0) return Status::fromerrno();

    Status result = writeall(fd.get(), content);
    // The temporary file got its mode from 0666 and the umask, so an existing target's bits are
    // copied before the rename makes the file visible under its name.
    if (result && existed && ::fchmod(fd.get(), old.st_mode & 07777) != 0) result = Status::fromerrno();
    if (result && ::fsync(fd.get()) != 0) result = Status::fromerrno();
    // release gives up ownership first, so that the number is not closed a second time by fd;
    // close itself can still report a write error.
    if (result && ::close(fd.release()) != 0) result = Status::fromerrno();
    if (result && ::rename(tempname.c_str(), path.c_str()) != 0) result = Status::fromerrno();
    if (!result) {
        fd.reset();
        ::unlink(tempname.c_str());
    }
    return result;
}

}  // namespace platform
