#pragma once

#include <set>
#include <string>

#include "renaming/emptied_folders.h"
#include "renaming/run_reach.h"
#include "renaming/run_record.h"

namespace renaming {

// What the journals of runs cut off came to: none found, each finished, or the run stopped.
enum class cut_off { none, finished, stopped };

// Makes (in a dry run tells) what the journals of runs cut off still list, before anything is
// judged. A journal that lists a move out of the folders this run was given or through a link,
// that lies in a folder read that is none of those given, or that cannot be finished, is told
// and stops the run with nothing more moved.
cut_off finish_cut_off_runs(const run_reach& reach, const std::set<std::string>& folders_read, bool apply,
                            emptied_folders& emptied, run_record& record);

}  // namespace renaming
