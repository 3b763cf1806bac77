#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "command_line/options.h"
#include "command_line/run_setting.h"

namespace command_line {

// One command of yakrotool: its line in the main help, its help (its usage and what it does, its
// options' lines made from its options, then its notes), its options (--help among them) and
// what runs it once they are parsed. Dispatch, the helps, the completion's test, the manual
// page's test and the suggestion for a mistyped command are all made from the table.
struct command {
    const char* name;
    const char* summary;
    std::string usage;  // the help's lines before the options
    std::vector<command_option> options;
    std::string notes;  // the help's lines after the options, or empty
    int (*run)(const parsed_options& options, std::ostream& out, std::ostream& err, const run_setting& setting);
    // What is wrong with the options beyond their form, told as a usage error before run runs.
    std::optional<std::string> (*usage_problem)(const parsed_options& options) = nullptr;

    std::string help() const;
};

// Every command's --help.
inline const command_option help_option{"help", 'h', nullptr, "print this help"};

}  // namespace command_line
