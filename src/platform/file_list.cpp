#include "platform/file_list.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "platform/owned_handle.h"
#include "text/caseless_sort.h"
#include "text/file_pattern.h"

namespace platform {
namespace {

// The directory read tells the kind of most entries; only links and unknown kinds need a stat.
bool is_listed(int dirfd, const dirent& entry, listed kinds) {
    if (entry.d_type == DT_REG) return true;
    if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN) return false;
    struct stat info {};
    if (::fstatat(dirfd, entry.d_name, &info, 0) == 0) return S_ISREG(info.st_mode);
    // A link that leads nowhere, or round in a loop.
    return kinds == listed::files_and_dangling_links && (errno == ENOENT || errno == ELOOP) &&
           ::fstatat(dirfd, entry.d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(info.st_mode);
}

// No more entries than a directory's size in bytes over eight, on the common file systems: each
// entry takes at least that much.
std::size_t likely_entries(int dirfd) {
    struct stat info {};
    if (::fstat(dirfd, &info) != 0 || info.st_size <= 0) return 0;
    return std::min<std::size_t>(static_cast<std::size_t>(info.st_size) / 8, std::size_t{1} << 20);
}

}  // namespace

std::vector<std::string> list_files(const std::string& directory, const std::string& pattern_list, listed kinds) {
    const directory_stream dir(::opendir(directory.c_str()));
    if (!dir) return {};
    const text::file_pattern pattern(pattern_list);
    const int dirfd = ::dirfd(dir.get());
    text::caseless_sorter names(likely_entries(dirfd));
    while (const dirent* entry = ::readdir(dir.get())) {
        if (entry->d_name[0] == '.') continue;
        if (pattern.matches(entry->d_name) && is_listed(dirfd, *entry, kinds)) names.add(entry->d_name);
    }
    return std::move(names).sorted();
}

}  // namespace platform
