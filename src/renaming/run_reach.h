#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/status.h"
#include "renaming/image_move.h"
#include "renaming/run_options.h"

namespace renaming {

// A folder the run was given (or the folder of a file given): the journal's place, and the root
// below which the run judges and moves.
struct run_root {
    std::string given;     // as the command line gave it
    std::string absolute;  // absolute and normal
};

// The folders a run may move files in: those given, the folder of the set-aside and the fixed
// start of an absolute folder pattern.
class run_reach {
   public:
    explicit run_reach(const run_options& options);

    const std::vector<run_root>& roots() const { return roots_; }
    // The roots' absolute paths, which the run locks for as long as it runs.
    std::vector<std::string> root_folders() const;
    bool is_root(const std::string& folder) const;
    // The root that holds the file (the first where none does).
    std::size_t root_of_file(const std::string& file) const;
    // The folder of reach that holds path (absolute and normal), where one does.
    std::optional<std::string> holding(const std::string& path) const;
    // Every folder on a step's way below the folder of reach that holds it is a real folder, no
    // link; so is a folder set aside below a folder given.
    platform::Status links_on_the_way(const image_move& step) const;

   private:
    std::vector<run_root> roots_;
    std::vector<std::string> folders_;
};

}  // namespace renaming
