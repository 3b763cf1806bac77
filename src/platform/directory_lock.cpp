#include "platform/directory_lock.h"

#include <fcntl.h>
#include <sys/file.h>

#include <cerrno>
#include <map>

#include "platform/path_reach.h"

namespace platform {

Status directory_locks::lock(const std::vector<std::string>& folders) {
    // Each folder once: a folder given is held exclusively even where it lies above another.
    std::map<std::string, bool> exclusive;
    for (const std::string& folder : folders) {
        const std::string path = absolute_normal(folder);
        exclusive[path] = true;
        for (std::string above = path; above != "/";) {
            above = above.substr(0, std::max<std::size_t>(above.rfind('/'), 1));
            exclusive.try_emplace(above, false);
        }
    }
    for (const auto& [path, alone] : exclusive) {
        file_descriptor fd(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (!fd) continue;  // a folder above that may not be opened holds nothing of the run
        if (::flock(fd.get(), (alone ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) {
            if (errno == EWOULDBLOCK)
                return Status::failure(EBUSY, path + ": another run of yakrotool is renaming here; nothing renamed");
            continue;  // a file system without locks
        }
        held_.push_back(std::move(fd));
    }
    return Status::success();
}

}  // namespace platform
