#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "collection/game_titles.h"
#include "dat/dat_file.h"
#include "renaming/emptied_folders.h"
#include "renaming/image_move.h"
#include "renaming/read_image.h"
#include "renaming/run_options.h"
#include "renaming/run_record.h"

namespace renaming {

// One step of an applied run's plan: the image's move and whether it sets the image aside.
struct planned_step {
    std::string file;
    image_move step;
    bool set_aside = false;
};

// The whole run judged and planned before anything moves: the copy kept of each ROM and the
// version kept of each title first, with the saved games they claim, then the leftovers. A dry
// run tells each step as it is planned (and what its moves would empty) and returns none; an
// applied run returns the plan, to be journaled whole and then carried out. Each refusal is told.
std::vector<planned_step> plan_run(const std::vector<read_image>& images, const run_options& options,
                                   const dat::dat_list& dats, const collection::game_titles& titles,
                                   emptied_folders& emptied, run_record& record);

}  // namespace renaming
