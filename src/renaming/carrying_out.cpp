/*
 * Carries out a plan behind journals written beforehand, so that the next run can finish one cut
 * off midway. Each step is turned into moves relative to the root its file lies in, and these are
 * gathered in lists indexed like reach.roots(). One set of lists, written, holds what was
 * journaled; the other, left, holds the moves of steps that ended with a file stranded, and
 * decides whether a root's journal goes or stays. Failures are told to the record, as carry_out
 * returns nothing.
 */
#include "renaming/carrying_out.h"

#include "platform/file_moves.h"
#include "platform/path_reach.h"
#include "renaming/journal.h"

namespace renaming {
namespace {

using journals = std::vector<std::vector<journal_move>>;  // by root

// The moves of a step as its root's journal holds them; none for the writing of an image
// without its copier header, which a later run finishes by itself.
std::vector<journal_move> journal_moves_of(const image_move& step, const std::string& root) {
    if (step.headerless_sha1) return {};
    const auto relative = [&](const std::string& path) {
        return platform::relative_to(root, platform::absolute_normal(path));
    };
    // The image comes first because the next run makes the moves in order and stops at the first
    // that fails, so no saved game goes ahead of its image.
    std::vector<journal_move> moves{{relative(step.from_path(step.from)), relative(step.to_path(step.to))}};
    if (!step.save_from.empty())
        moves.push_back({relative(step.from_path(step.save_from)), relative(step.to_path(step.save_to))});
    for (const auto& [from, to] : step.companions)
        moves.push_back({relative(step.from_path(from)), relative(step.to_path(to))});
    return moves;
}

void add_moves(journals& into, std::size_t root, const planned_step& planned, const run_reach& reach) {
    for (journal_move& move : journal_moves_of(planned.step, reach.roots()[root].absolute))
        into[root].push_back(std::move(move));
}

bool journals_written(const journals& moves, const run_reach& reach, run_record& record) {
    for (std::size_t root = 0; root < moves.size(); ++root) {
        // A root without moves gets no journal, and settle_journals passes over it by the same
        // test.
        if (moves[root].empty()) continue;
        const std::string& folder = reach.roots()[root].given;
        if (const platform::Status written = write_journal(folder, moves[root]); !written) {
            record.told(journal_path(folder), written.reason() + "; nothing renamed");
            return false;
        }
    }
    return true;
}

// Carries out one step of the plan; whether it is whole (made, or undone with nothing apart).
bool step_done(const planned_step& planned, const run_reach& reach, emptied_folders& emptied, run_record& record) {
    const image_move& step = planned.step;
    // Asked again although carry_out asked for the whole plan, since a folder may have become a
    // link while earlier steps ran.
    if (const platform::Status real = reach.links_on_the_way(step); !real) {
        record.refused(planned.file, real.reason(), outcome::trouble);
        // Nothing has moved yet, so the step counts as whole and leaves the next run nothing to
        // mend.
        return true;
    }
    if (!step.target_directory.empty())
        if (const platform::Status made = platform::make_directories(step.target_directory); !made) {
            record.refused(step.target_directory, "could not be made: " + made.reason(), outcome::trouble);
            return true;
        }
    const move_outcome applied = apply_move(step);
    for (const auto& [path, reason] : applied.stranded) record.told(path, reason);
    if (!applied.status) {
        record.refused(planned.file, applied.status.reason(), outcome::trouble);
        // A failed step with nothing stranded was put back entirely. If, say, the saved game could
        // not go back, the step is not whole and its moves must stay journaled.
        return applied.stranded.empty();
    }
    // Noted only after success, so a folder is not taken for emptied by files that stayed in it.
    emptied.moved_out(step);
    record.step_made(step, planned.set_aside);
    return true;
}

// Each root's journal removed where its steps are whole, else kept with the moves left.
void settle_journals(const journals& written, const journals& left, const run_reach& reach, run_record& record) {
    for (std::size_t root = 0; root < written.size(); ++root) {
        if (written[root].empty()) continue;
        const std::string& folder = reach.roots()[root].given;
        // The shorter journal lists all the moves of each broken step, even those made; the next
        // run skips a move whose file is no longer at its old place.
        const platform::Status settled =
            left[root].empty() ? remove_journal(folder) : write_journal(folder, left[root]);
        if (!settled) record.told(journal_path(folder), settled.reason());
        if (!left[root].empty())
            record.told(journal_path(folder),
                        "kept: a file stands apart from its image, which the next run puts together");
    }
}

}  // namespace

void carry_out(const std::vector<planned_step>& plan, const run_reach& reach, emptied_folders& emptied,
               run_record& record) {
    // The whole plan is checked before the first journal is written, so a link in the last step
    // stops the first one too.
    for (const planned_step& planned : plan)
        if (const platform::Status real = reach.links_on_the_way(planned.step); !real) {
            record.told(planned.file, real.reason() + "; nothing renamed");
            return;
        }
    journals written(reach.roots().size()), left(reach.roots().size());
    for (const planned_step& planned : plan) add_moves(written, reach.root_of_file(planned.file), planned, reach);
    if (!journals_written(written, reach, record)) return;
    for (const planned_step& planned : plan)
        if (!step_done(planned, reach, emptied, record))
            add_moves(left, reach.root_of_file(planned.file), planned, reach);
    // Folders go after all steps, as a later step may take out the last file, and before the
    // journals, so that a run cut off here still leaves the next one the moves from which it works
    // out the emptied folders.
    emptied.remove(true, record);
    settle_journals(written, left, reach, record);
}

}  // namespace renaming
