#pragma once

#include <sys/types.h>

#include <ctime>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

// The names of one directory folded to lower case. It is read again only when the directory
// changes (its identity or modification time), or while its time is too recent to tell a later
// change by (a file system stamps times by a coarse clock), so that looking a name up without
// regard to case in a large directory costs one stat, not a directory read.
class caseless_index {
   public:
    // The stored names in directory that equal name without regard to letter case.
    std::vector<std::string> matches(const std::string& directory, std::string_view name);
    // The stored names in directory that begin with prefix without regard to letter case.
    std::vector<std::string> starting_with(const std::string& directory, std::string_view prefix);

   private:
    bool current(const std::string& directory);
    // The stored names whose folded form begins with key, or is key when whole.
    std::vector<std::string> stored(const std::string& directory, std::string_view name, bool whole);

    std::string directory_;
    dev_t device_ = 0;
    ino_t inode_ = 0;
    timespec modified_{};
    timespec read_at_{};                                      // when the listing was read
    std::vector<std::pair<std::string, std::string>> names_;  // folded, stored; sorted
};

}  // namespace platform
