#include "platform/directory_tree.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>

#include "platform/owned_handle.h"
#include "platform/path.h"

namespace platform {
namespace {

// The directory read tells the kind of most entries; an unknown kind needs a stat, which does
// not follow a link.
bool is_directory(int dirfd, const dirent& entry) {
    if (entry.d_type != DT_UNKNOWN) return entry.d_type == DT_DIR;
    struct stat info {};
    return ::fstatat(dirfd, entry.d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

subdirectories list_subdirectories(const std::string& directory) {
    subdirectories found;
    const directory_stream dir(::opendir(directory.c_str()));
    if (!dir) {
        found.status = Status::from_errno();
        return found;
    }
    const int dirfd = ::dirfd(dir.get());
    while (const dirent* entry = ::readdir(dir.get()))
        if (entry->d_name[0] != '.' && is_directory(dirfd, *entry)) found.names.emplace_back(entry->d_name);
    std::sort(found.names.begin(), found.names.end());
    return found;
}

void walk_tree(const std::string& root, const std::function<void(const std::string& directory)>& visit,
               const std::function<void(const std::string& directory, const Status& status)>& unreadable) {
    // A stack of its own, not recursion, so that a tree however deep cannot overflow the call stack.
    std::vector<std::string> pending{root};
    while (!pending.empty()) {
        const std::string directory = std::move(pending.back());
        pending.pop_back();
        const subdirectories below = list_subdirectories(directory);
        if (!below.status) {
            unreadable(directory, below.status);
            continue;
        }
        visit(directory);
        for (auto name = below.names.rbegin(); name != below.names.rend(); ++name)
            pending.push_back(join_path(directory, *name));
    }
}

}  // namespace platform
