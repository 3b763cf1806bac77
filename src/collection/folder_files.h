#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "platform/status.h"

namespace collection {

// The files that the paths given stand for: a directory's games and archives, and with recursive
// its subdirectories', depth first; anything else as it is named. A directory that cannot be read
// is told, and so is one that holds no image but subdirectories, to a run without recursive;
// either makes the run fail. The subdirectories that a run without recursive leaves unread
// beside images are told in one line, naming how many and the first.
struct folder_files {
    std::vector<std::string> files;
    std::vector<std::size_t> operands;    // for each file, the path given that it came from
    std::vector<std::string> saves;       // the saved games (*.srm) of the directories read
    std::vector<std::string> not_images;  // their other files that are no images
    std::size_t passed_over = 0;          // links to directories and hidden directories, told
    std::size_t not_read = 0;             // subdirectories left unread without recursive
    bool all_read = true;
    bool unreadable_folder = false;  // a folder given or met could not be read
    // What is told, in order: each path with why it was not read.
    std::vector<std::pair<std::string, platform::Status>> told;
};

folder_files files_of(const std::vector<std::string>& paths, bool all, bool recursive);

}  // namespace collection
