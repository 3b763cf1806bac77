#pragma once

#include <string>
#include <vector>

namespace platform {

// What a file list takes besides regular files and links to them: links that lead nowhere too,
// for a reader that must tell them rather than pass them over.
enum class listed { files, files_and_dangling_links };

// The entries of a file list: the names of the regular files (and links to them) in directory
// that match the ";"-separated pattern list, hidden names (beginning with ".") left out, sorted
// without regard to letter case. A directory that cannot be read lists nothing.
std::vector<std::string> list_files(const std::string& directory, const std::string& pattern_list,
                                    listed kinds = listed::files);

}  // namespace platform
