/*
 * Passes what a run does on to its listener and keeps the counts as it goes. Refusals and troubles
 * end in made_worse, so the result is the worst outcome met, whatever the order.
 */
#include "renaming/run_record.h"

#include <algorithm>

namespace renaming {

void run_record::told(const std::string& path, const std::string& reason, outcome kind) {
    listen_.told(path, reason);
    made_worse(kind);
}

void run_record::refused(const std::string& path, const std::string& reason, outcome kind) {
    ++counts_.refused;
    told(path, reason, kind);
}

// One step counts once, however many files go with it: an image with a saved game and two
// companions tells four moves and adds one. An empty save_from means that no saved game follows.
void run_record::step_made(const image_move& step, bool set_aside) {
    moved(step.from_path(step.from), step.to_path(step.to));
    if (!step.save_from.empty()) moved(step.from_path(step.save_from), step.to_path(step.save_to));
    for (const auto& [from, to] : step.companions) moved(step.from_path(from), step.to_path(to));
    ++(set_aside ? counts_.set_aside : counts_.renamed);
}

// Rests on outcome being declared from best to worst: a refusal after a trouble leaves trouble
// standing.
void run_record::made_worse(outcome kind) { counts_.result = std::max(counts_.result, kind); }

std::string summary_line(const run_counts& counts, bool applied) {
    return std::string(applied ? "renamed " : "dry run: would rename ") + std::to_string(counts.renamed) + ", " +
           (applied ? "set aside " : "would set aside ") + std::to_string(counts.set_aside) + ", refused " +
           std::to_string(counts.refused);
}

}  // namespace renaming
