#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "tool/options.h"
#include "tool/yakrotool.h"

namespace tool {

// One command of yakrotool: its line in the main help, its own help, its options (--help among
// them) and what runs it once they are parsed. Dispatch, the helps, the completion's test and
// the suggestion for a mistyped command are all made from the table.
struct command {
    const char* name;
    const char* summary;
    std::string help;
    std::vector<command_option> options;
    int (*run)(const parsed_options& options, std::ostream& out, std::ostream& err, const run_setting& setting);
};

// The commands, in the order the main help lists them.
const std::vector<command>& command_table();

// yakrotool's own options, given without a command.
const std::vector<command_option>& tool_options();

}  // namespace tool
