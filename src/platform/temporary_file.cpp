/*
 * Builds a file under a temporary name and renames it to the target, so the target's name never
 * shows a half-written file. The order is constructor, write, finish, move_into_place. These share
 * status_, where the first failure stays and turns the later steps into no-ops, so a caller may
 * check once at the end. made_ and cleanup_ last as long as the temporary name does, and the
 * process id in that name lets a later sweep find files whose process is gone.
 */
#include "platform/temporary_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "platform/path.h"

namespace platform {
namespace {

// The process id in the name tells whether the process that made one still runs.
std::string temporary_prefix(const std::string& target) {
    std::string prefix(1, '.');
    return prefix.append(split_path(target).name).append(1, '.');
}

// A temporary name beside the target, created exclusively so that no other file is touched, and
// registered for removal on a fatal signal.
int create_temporary(const std::string& target, unsigned mode, std::string& path,
                     std::optional<signal_cleanup>& cleanup) {
    static std::atomic<unsigned> counter{0};
    const std::string stem = split_path(target).directory + "/" + temporary_prefix(target);
    for (int attempt = 0; attempt < 100; ++attempt) {
        // For target roms/a.sfc in process 4321 the first name is roms/.a.sfc.4321-0.tmp; the
        // atomic counter keeps threads from sharing one.
        path = stem + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".tmp";
        const int fd = signal_cleanup::create(path, mode, cleanup);
        // Only a taken name is worth another try; any other failure goes back with its errno,
        // which the constructor reads.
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
        // The bound is tested before each digit, so pid is at most 4194304 before the
        // multiplication and 41943049 after it, and cannot overflow.
        if (c < '0' || c > '9' || pid > 4194304) return 0;
        pid = pid * 10 + (c - '0');
    }
    return pid;
}

}  // namespace

temporary_file::temporary_file(const std::string& target, unsigned mode) : target_(target) {
    fd_.reset(create_temporary(target, mode, path_, cleanup_));
    if (!fd_)
        status_ = Status::from_errno();
    else
        made_ = true;
}

temporary_file::~temporary_file() {
    if (made_) remove();
}

// A failure here is only returned, not kept in status_, so the caller must check it.
Status temporary_file::give_owner_and_mode(std::uint32_t owner, std::uint32_t group, unsigned mode) {
    if (::fchown(fd_.get(), static_cast<uid_t>(owner), static_cast<gid_t>(group)) != 0 && errno != EPERM)
        return Status::from_errno();
    // This comes after fchown, which can clear the setuid and setgid bits; the umask does not
    // apply to fchmod.
    if (::fchmod(fd_.get(), mode) != 0) return Status::from_errno();
    return Status::success();
}

void temporary_file::write(std::string_view piece) {
    if (status_ && fd_) status_ = write_all(fd_.get(), piece);
}

Status temporary_file::finish() {
    if (status_ && !fd_) status_ = Status::invalid("the file was finished already");
    // Without this sync a crash after the rename could leave the target's name on missing data.
    if (status_ && ::fsync(fd_.get()) != 0) status_ = Status::from_errno();
    // The descriptor is released first, so a failed close is reported and not tried again on a
    // number that may be reused.
    if (status_ && ::close(fd_.release()) != 0) status_ = Status::from_errno();
    return status_;
}

Status temporary_file::move_into_place(bool replace) {
    if (status_ && fd_) status_ = Status::invalid("the file is not finished");
    if (!status_) return status_;
    const int moved = replace ? ::rename(path_.c_str(), target_.c_str())
                              : ::renameat2(AT_FDCWD, path_.c_str(), AT_FDCWD, target_.c_str(), RENAME_NOREPLACE);
    if (moved != 0) return status_ = Status::from_errno();
    // The temporary name is gone from here on, so a failed directory sync below is reported with
    // the file already in place.
    made_ = false;
    cleanup_.reset();
    return status_ = sync_directory_of(target_);
}

void temporary_file::remove() {
    fd_.reset();
    ::unlink(path_.c_str());
    made_ = false;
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

void remove_abandoned_temporaries(const std::string& target) {
    const std::string directory = split_path(target).directory;
    const std::string prefix = temporary_prefix(target);
    const directory_stream dir(::opendir(directory.c_str()));
    if (!dir) return;
    while (const dirent* entry = ::readdir(dir.get())) {
        const std::string_view name = entry->d_name;
        if (!name.starts_with(prefix)) continue;
        const pid_t owner = temporary_owner(name.substr(prefix.size()));
        // 0 marks a name of another form: for target a, the file .a.b.77-0.tmp leaves
        // "b.77-0.tmp", which has no leading number. This process's own files may be in use.
        if (owner <= 0 || owner == ::getpid()) continue;
        // Signal 0 only asks whether the process exists; EPERM means it runs under another user,
        // so its file stays.
        if (::kill(owner, 0) != 0 && errno == ESRCH) ::unlinkat(::dirfd(dir.get()), entry->d_name, 0);
    }
}

Status sync_directory_of(const std::string& path) {
    const file_descriptor dir(::open(split_path(path).directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // A file system that cannot sync a directory (EINVAL) keeps its names as it can.
    if (!dir || (::fsync(dir.get()) != 0 && errno != EINVAL)) return Status::from_errno();
    return Status::success();
}

}  // namespace platform
