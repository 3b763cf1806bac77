#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>

#include "renaming/image_move.h"
#include "renaming/run_record.h"

namespace renaming {

// The folders a tidy run empties: each folder that its moves leave without an entry, and each
// folder that then holds nothing but such folders, deepest first; never a folder the run was
// given, nor one outside them, nor one that held nothing before (no move leaves it).
class emptied_folders {
   public:
    explicit emptied_folders(std::set<std::string> given) : given_(std::move(given)) {}

    // A file called name moved out of folder (or, in a dry run, is to).
    void moved_out(const std::string& folder, const std::string& name) { left_[folder].insert(name); }
    // What the step takes out of the image's folder, where it moves into another.
    void moved_out(const image_move& step);

    // Hands each folder that holds nothing once what moved out is gone to remove, deepest first,
    // which removes it (or in a dry run tells that it would) and says whether it is gone; the
    // folder above one that is not gone keeps it.
    void remove_each(const std::function<bool(const std::string& folder)>& remove);

    // Removes each folder left empty (in a dry run tells that it would), telling each removal.
    void remove(bool apply, run_record& record);

   private:
    bool below_given(const std::string& folder) const;

    std::set<std::string> given_;
    std::map<std::string, std::set<std::string>> left_;  // by folder: the names that left it
};

}  // namespace renaming
