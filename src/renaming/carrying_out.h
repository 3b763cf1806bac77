#pragma once

#include <vector>

#include "renaming/emptied_folders.h"
#include "renaming/plan.h"
#include "renaming/run_reach.h"
#include "renaming/run_record.h"

namespace renaming {

// Journals the plan whole in each root it moves files of, then carries it out step by step,
// removes the folders its moves emptied, and last removes each journal, or keeps one for the
// steps that left a file apart from its image, which the next run puts together. A link on the
// way of any step, or a journal that cannot be written, stops the run before anything moves.
void carry_out(const std::vector<planned_step>& plan, const run_reach& reach, emptied_folders& emptied,
               run_record& record);

}  // namespace renaming
