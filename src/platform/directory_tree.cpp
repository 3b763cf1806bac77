/*
 * Reads directories with opendir and readdir, sorts what it finds by bytes, and walks whole trees.
 * The walk takes each directory through list_subdirectories, which sorts entries into those to
 * enter and those passed over with a reason, then hands the results to the caller's functions.
 * Failures travel as a Status taken from errno. No state outlasts a call.
 */
#include "platform/directory_tree.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "platform/owned_handle.h"
#include "platform/path.h"

namespace platform {
namespace {

// The directory read tells the kind of most entries; an unknown kind needs a stat, which does
// not follow a link.
bool is_directory(int dirfd, const dirent& entry) {
    // A link has the type DT_LNK, so it answers false here and is left for leads_to_directory to
    // judge.
    if (entry.d_type != DT_UNKNOWN) return entry.d_type == DT_DIR;
    struct stat info {};
    return ::fstatat(dirfd, entry.d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(info.st_mode);
}

// Whether an entry that is no directory itself is a link that leads to one.
bool leads_to_directory(int dirfd, const dirent& entry) {
    if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN) return false;
    struct stat info {};
    // Flags of 0 make the stat follow the link. One that dangles fails the stat and so appears in
    // neither list.
    return ::fstatat(dirfd, entry.d_name, &info, 0) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

directory_entries list_entries(const std::string& directory) {
    directory_entries found;
    const directory_stream dir(::opendir(directory.c_str()));
    if (!dir) {
        found.status = Status::from_errno();
        return found;
    }
    while (const dirent* entry = ::readdir(dir.get())) {
        const std::string_view name = entry->d_name;
        // The name is copied into the list, because the next readdir may overwrite the entry that
        // the view points into.
        if (name != "." && name != "..") found.names.emplace_back(name);
    }
    std::sort(found.names.begin(), found.names.end());
    return found;
}

file_descriptor open_directory(const std::string& directory) {
    return file_descriptor(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

Status directory_readable(const std::string& directory) {
    const directory_stream dir(::opendir(directory.c_str()));
    return dir ? Status::success() : Status::from_errno();
}

Status remove_empty_directory(const std::string& directory) {
    return ::rmdir(directory.c_str()) == 0 ? Status::success() : Status::from_errno();
}

subdirectories list_subdirectories(const std::string& directory) {
    subdirectories found;
    const directory_stream dir(::opendir(directory.c_str()));
    if (!dir) {
        found.status = Status::from_errno();
        return found;
    }
    const int dirfd = ::dirfd(dir.get());
    while (const dirent* entry = ::readdir(dir.get())) {
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..") continue;
        if (is_directory(dirfd, *entry)) {
            // Only directories get this far, so a hidden plain file is not reported; a hidden link
            // to a directory is reported as a link.
            if (name[0] == '.')
                found.passed_over.emplace_back(name, "a hidden directory, not entered");
            else
                found.names.emplace_back(name);
        } else if (leads_to_directory(dirfd, *entry)) {
            found.passed_over.emplace_back(name, "a link to a directory, not followed");
        }
    }
    std::sort(found.names.begin(), found.names.end());
    std::sort(found.passed_over.begin(), found.passed_over.end());
    return found;
}

void walk_tree(const std::string& root, const std::function<void(const std::string& directory)>& visit,
               const std::function<void(const std::string& directory, const Status& status)>& unreadable,
               const std::function<void(const std::string& path, const std::string& why)>& passed_over) {
    // A stack of its own, not recursion, so that a tree however deep cannot overflow the call stack.
    std::vector<std::string> pending{root};
    while (!pending.empty()) {
        // Taken out of the stack before the pop, since the pushes below may move the stack's
        // storage.
        const std::string directory = std::move(pending.back());
        pending.pop_back();
        const subdirectories below = list_subdirectories(directory);
        if (!below.status) {
            unreadable(directory, below.status);
            continue;
        }
        // The listing is already complete, so subdirectories that visit creates directly in this
        // directory are not walked.
        visit(directory);
        for (const auto& [name, why] : below.passed_over) passed_over(join_path(directory, name), why);
        // Pushed in reverse because the last one pushed is popped first: with a, b and c the stack
        // holds c, b, a, so a and everything below it come before b.
        for (auto name = below.names.rbegin(); name != below.names.rend(); ++name)
            pending.push_back(join_path(directory, *name));
    }
}

}  // namespace platform
