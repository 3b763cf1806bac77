#pragma once

#include <string>
#include <vector>

#include "platform/status.h"

namespace renaming {

// A tidy run is planned whole before anything moves, and its moves are written, synced, to a
// journal in each folder it was given (the folder of a file given), which is removed once every
// move is made or undone; a later run finishes what a journal there still lists before it judges
// anything, so that a run cut off anywhere ends as the uncut run would. A journal is the run's
// own record, not a command: it names files relative to its own folder, so that it reads the same
// from any current directory, and is never written through a link.
std::string journal_path(const std::string& directory);

// One move, each path relative to the journal's folder ("sub/x.sfc", "Q/Quest (USA).sfc",
// "../aside/x.sfc").
struct journal_move {
    std::string from, to;
    bool operator==(const journal_move&) const = default;
};

// Writes the journal in directory, replacing one there (a link in its place is replaced, not
// followed), synced.
platform::Status write_journal(const std::string& directory, const std::vector<journal_move>& moves);
platform::Status remove_journal(const std::string& directory);

// The moves the journal in directory lists, in order; none where there is no journal. A journal
// that is a link, or not of this form, is refused.
struct journal_moves {
    platform::Status status;
    std::vector<journal_move> moves;
};
journal_moves read_journal(const std::string& directory);

}  // namespace renaming
