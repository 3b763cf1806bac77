#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "tool/command_line_names.h"

namespace tool {

// The command-line companion: "info" prints the details panel of ROM files, "list" writes the
// ROM list of a directory, "verify" checks images against dump lists, "rename" gives images
// their dump list's names. Returns the exit code: 0 done, 1 failure, 2 wrong usage.
int yakrotool(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err,
              const run_setting& setting = {});

}  // namespace tool
