#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace tool {

// The games (the SNES patterns, or every regular file with all) and the archives of a directory,
// in the caseless order.
std::vector<std::string> directory_files(const std::string& directory, bool all);

// The files that info and verify operands stand for: a directory's games and archives, and with
// recursive its subdirectories', depth first; anything else as it is named. A directory that
// cannot be read is told, and so is one that holds no image but subdirectories, to a run without
// recursive; either makes the run fail.
struct operand_files {
    std::vector<std::string> files;
    std::vector<std::string> directories;  // those read, in order
    bool all_read = true;
};

operand_files files_of(const std::vector<std::string>& operands, bool all, bool recursive, std::ostream& err);

}  // namespace tool
