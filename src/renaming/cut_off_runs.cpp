#include "renaming/cut_off_runs.h"

#include <cerrno>
#include <optional>
#include <vector>

#include "platform/dir_search.h"
#include "platform/file_moves.h"
#include "platform/path.h"
#include "platform/path_reach.h"
#include "platform/temporary_file.h"
#include "renaming/journal.h"

namespace renaming {
namespace {

struct resolved_move {
    std::string from, to;  // absolute and normal
    std::string shown_from, shown_to;
};

// A journal found in a folder read that is none of those given: not this run's to finish.
bool stray_journal(const run_reach& reach, const std::set<std::string>& folders_read, run_record& record) {
    for (const std::string& folder : folders_read) {
        if (reach.is_root(folder) || !platform::name_taken(journal_path(folder))) continue;
        record.told(journal_path(folder),
                    "a journal in a folder this run was not given, which it does not finish: left as it is, and "
                    "nothing renamed (give the folder it was written for, or remove it)");
        return true;
    }
    return false;
}

// A journal's move as paths, where it lies in reach: its file below the journal's folder, its
// target below a folder the command line gave, neither through a link; told and nothing where
// it does not.
std::optional<resolved_move> resolve(const run_reach& reach, const run_root& root, const journal_move& move,
                                     run_record& record) {
    const std::string from = platform::absolute_normal(root.absolute + "/" + move.from);
    const std::string to = platform::absolute_normal(root.absolute + "/" + move.to);
    const std::optional<std::string> target_reach = reach.holding(to);
    const std::string journal = journal_path(root.given);
    if (!platform::lies_below(from, root.absolute) || !target_reach) {
        record.told(journal, "lists a move out of the folders this run was given (" + move.from + " to " + move.to +
                                 "): not this program's record; left as it is, and nothing renamed");
        return std::nullopt;
    }
    for (const auto& [below, path] :
         {std::pair(root.absolute, platform::split_path(from).directory), std::pair(*target_reach, to)})
        if (const platform::Status real = platform::no_links_below(below, path); !real) {
            record.told(journal, real.reason() + "; left as it is, and nothing renamed");
            return std::nullopt;
        }
    const auto shown = [&](const std::string& path, const std::string& relative) {
        return platform::lies_below(path, root.absolute) ? platform::join_path(root.given, relative) : path;
    };
    return resolved_move{from, to, shown(from, platform::relative_to(root.absolute, from)),
                         shown(to, platform::relative_to(root.absolute, to))};
}

platform::Status make_move(const resolved_move& move) {
    if (platform::is_existing_file(move.to) || platform::is_existing_directory(move.to))
        return platform::Status::failure(EEXIST, "another file has that name");
    if (platform::Status made = platform::make_directories(platform::split_path(move.to).directory); !made) return made;
    return platform::move_without_replacing(move.from, move.to);
}

// Makes the moves still to make, in order, stopping at the first that cannot be made: the
// journal is then kept, so that no saved game moves beside a file that is not its image.
bool finish_moves(const run_root& root, const std::vector<resolved_move>& moves, bool apply, emptied_folders& emptied,
                  run_record& record) {
    const std::string journal = journal_path(root.given);
    for (const resolved_move& move : moves) {
        const platform::path_parts from = platform::split_path(move.shown_from);
        const std::string to_folder = platform::split_path(move.shown_to).directory;
        if (!to_folder.empty() && to_folder != from.directory) emptied.moved_out(from.directory, from.name);
        if (!platform::is_existing_file(move.from)) continue;  // made before the run was cut off
        if (apply)
            if (const platform::Status made = make_move(move); !made) {
                record.told(move.shown_from, "a renaming cut off cannot be finished: not moved to " + move.shown_to +
                                                 ": " + made.reason() + "; its journal " + journal +
                                                 " is kept, and nothing more renamed");
                return false;
            }
        record.moved(move.shown_from, move.shown_to);
    }
    if (!apply) return true;
    emptied.remove(apply, record);
    if (const platform::Status removed = remove_journal(root.given); !removed) {
        record.told(journal, removed.reason());
        return false;
    }
    return true;
}

// The moves of the root's journal resolved, or nothing where one is refused (or the journal is).
std::optional<std::vector<resolved_move>> journaled_moves(const run_reach& reach, const run_root& root, bool apply,
                                                          run_record& record) {
    const journal_moves journal = read_journal(root.given);
    if (apply) platform::remove_abandoned_temporaries(journal_path(root.given));
    if (!journal.status) {
        record.told(journal_path(root.given), journal.status.reason());
        return std::nullopt;
    }
    std::vector<resolved_move> moves;
    for (const journal_move& move : journal.moves) {
        std::optional<resolved_move> resolved = resolve(reach, root, move, record);
        if (!resolved) return std::nullopt;
        moves.push_back(std::move(*resolved));
    }
    return moves;
}

}  // namespace

cut_off finish_cut_off_runs(const run_reach& reach, const std::set<std::string>& folders_read, bool apply,
                            emptied_folders& emptied, run_record& record) {
    if (stray_journal(reach, folders_read, record)) return cut_off::stopped;
    cut_off result = cut_off::none;
    for (const run_root& root : reach.roots()) {
        const std::optional<std::vector<resolved_move>> moves = journaled_moves(reach, root, apply, record);
        if (!moves) return cut_off::stopped;
        if (moves->empty()) continue;
        if (!finish_moves(root, *moves, apply, emptied, record)) return cut_off::stopped;
        result = cut_off::finished;
    }
    return result;
}

}  // namespace renaming
