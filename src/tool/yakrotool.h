#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace tool {

// How a run stands in its process: whether err and out are terminals (a progress line on err
// earns its place on long runs where out goes elsewhere), and whether the run has the process to
// itself, so that it may limit the process's memory.
struct run_setting {
    bool err_is_terminal = false;
    bool out_is_terminal = false;
    bool own_process = false;
};

// The command-line companion: "info" prints the details panel of ROM files, "list" writes the
// ROM list of a directory, "verify" checks images against dump lists, "rename" gives images
// their dump list's names. Returns the exit code: 0 done, 1 failure, 2 wrong usage.
int yakrotool(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err,
              const run_setting& setting = {});

}  // namespace tool
