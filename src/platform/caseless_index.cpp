#include "platform/caseless_index.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <ctime>

#include "platform/owned_handle.h"
#include "text/text_case.h"

namespace platform {

namespace {

// A folder's time is stamped by the file system's clock, whose tick is coarse (a jiffy on tmpfs
// and older ext4, two seconds on FAT): a change within the tick of the last leaves the time as it
// was. A listing read once the folder's time lies this far in the past has seen every change
// that time stands for.
constexpr time_t settling_seconds = 2;

bool settled(const timespec& modified, const timespec& read_at) {
    return modified.tv_sec + settling_seconds < read_at.tv_sec;
}

}  // namespace

bool caseless_index::current(const std::string& directory) {
    struct stat info {};
    if (::stat(directory.c_str(), &info) != 0) {
        directory_.clear();
        names_.clear();
        return true;
    }
    const bool same = directory == directory_ && info.st_dev == device_ && info.st_ino == inode_ &&
                      info.st_mtim.tv_sec == modified_.tv_sec && info.st_mtim.tv_nsec == modified_.tv_nsec;
    if (same && settled(modified_, read_at_)) return true;
    directory_ = directory;
    device_ = info.st_dev;
    inode_ = info.st_ino;
    modified_ = info.st_mtim;
    // Taken before the folder is read: a change after the reading bears a later time.
    ::clock_gettime(CLOCK_REALTIME, &read_at_);
    return false;
}

std::vector<std::string> caseless_index::matches(const std::string& directory, std::string_view name) {
    return stored(directory, name, true);
}

std::vector<std::string> caseless_index::starting_with(const std::string& directory, std::string_view prefix) {
    return stored(directory, prefix, false);
}

std::vector<std::string> caseless_index::stored(const std::string& directory, std::string_view name, bool whole) {
    if (!current(directory)) {
        names_.clear();
        if (const directory_stream dir(::opendir(directory.c_str())); dir) {
            while (const dirent* entry = ::readdir(dir.get()))
                names_.emplace_back(text::folded(entry->d_name), entry->d_name);
        }
        std::sort(names_.begin(), names_.end());
    }
    const std::string key = text::folded(name);
    // The empty second half sorts before any stored name, so the search lands on the first entry
    // with this key. "README" and "readme" both fold to "readme" and come back in that order.
    auto found = std::lower_bound(names_.begin(), names_.end(), std::make_pair(key, std::string()));
    std::vector<std::string> names;
    for (; found != names_.end() && (whole ? found->first == key : found->first.starts_with(key)); ++found)
        names.push_back(found->second);
    return names;
}

}  // namespace platform
