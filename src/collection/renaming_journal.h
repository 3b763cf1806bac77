#pragma once

#include <string>
#include <utility>
#include <vector>

#include "collection/renaming.h"
#include "platform/status.h"

namespace collection {

// A renaming that moves several files (an image with its saved game or companions) is not one
// step of the file system: a run cut off between its moves would leave a save beside no image.
// Before such a renaming its moves are written, synced, to a journal in the image's directory,
// which is removed once the renaming is done or undone; a later run finishes the moves that a
// journal left there still lists.
std::string journal_path(const std::string& directory);

// Whether the step needs a journal: it moves more than the image.
bool needs_journal(const renaming& step);
platform::Status write_journal(const renaming& step);
platform::Status remove_journal(const std::string& directory);

// The moves a journal in directory lists, in order, each from and to as full paths; empty where
// there is none. A journal that cannot be read is refused.
struct journal_moves {
    platform::Status status;
    std::vector<std::pair<std::string, std::string>> moves;
};
journal_moves read_journal(const std::string& directory);

}  // namespace collection
