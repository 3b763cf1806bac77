#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace tool {

// How a run stands in its process: whether err is a terminal, which earns a progress line on long
// runs, and whether the run has the process to itself, so that it may limit the process's memory.
struct run_setting {
    bool err_is_terminal = false;
    bool own_process = false;
};

// The command-line companion: "info" prints the details panel of ROM files, "list" writes the
// ROM list of a directory, "verify" checks images. Returns the exit code: 0 done, 1 failure,
// 2 wrong usage.
int yakrotool(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err,
              const run_setting& setting = {});

}  // namespace tool
