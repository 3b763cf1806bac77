#pragma once

#include <optional>
#include <string>
#include <vector>

namespace renaming {

// What a renaming run is asked to do.
struct run_options {
    std::vector<std::string> operands;  // the folders and files given
    bool all = false;                   // every regular file of a folder, not only the games
    bool recursive = false;
    bool apply = false;  // else a dry run, which only tells
    bool remove_headers = false, keep_headers = false;
    std::optional<std::string> into;       // the folder pattern each image renamed moves into
    std::optional<std::string> set_aside;  // the folder the leftovers move into
    bool own_process = false;              // the run may limit the process's memory
};

}  // namespace renaming
