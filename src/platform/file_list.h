#pragma once

#include <string>
#include <vector>

namespace platform {

// The entries of a file list: the names of the regular files (and links to them) in directory
// that match the ";"-separated pattern list, hidden names (beginning with ".") left out, sorted
// without regard to letter case. A directory that cannot be read lists nothing.
std::vector<std::string> list_files(const std::string& directory, const std::string& pattern_list);

}  // namespace platform
