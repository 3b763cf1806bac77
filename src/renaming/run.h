#pragma once

#include <optional>
#include <string>

#include "collection/game_titles.h"
#include "dat/dat_file.h"
#include "platform/status.h"
#include "renaming/listener.h"
#include "renaming/run_options.h"
#include "renaming/run_record.h"

namespace renaming {

// What the set-aside folder may not be: one that holds a path the run is to read.
std::optional<std::string> set_aside_problem(const run_options& options);

// A run's counts, or why it could not start (another run writes in one of its folders) or read.
struct run_result {
    platform::Status failure;
    run_counts counts;
};

// Gives each image of the folders given that the lists name the name they give it, with its
// saved game and companions, and sets the leftovers aside (or tells them). An applied run locks
// its folders, finishes what runs cut off there left first, and journals its plan before
// anything moves; the set-aside folder is not read. Everything it does is told to listen.
run_result run(const run_options& options, const dat::dat_list& dats, const collection::game_titles& titles,
               const listener& listen);

}  // namespace renaming
