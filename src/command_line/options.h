#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/status.h"

namespace command_line {

// One option of a command: --long_name, -short_name where it has a short form (0 where it has
// none), the name of its value where it takes one (nullptr where it takes none), and its line in
// the command's help (a second line of it goes on under the first).
struct command_option {
    const char* long_name;
    char short_name;
    const char* value_name;
    std::string help;

    bool takes_value() const { return value_name != nullptr; }
};

// A command's arguments sorted into options and operands as getopt_long sorts them: long options
// with "=" or a separate value, short forms, options before or after operands, "--" ending them.
// Options are asked for by their entries in the command's table.
struct parsed_options {
    std::map<std::string, std::vector<std::string>, std::less<>> given;  // by long name: the values, in order
    std::vector<std::string> operands;
    platform::Status problem;  // what is wrong with the options (invalid), if anything

    bool has(const command_option& option) const { return given.find(option.long_name) != given.end(); }
    // The values given to an option, in order (empty texts for an option without a value).
    const std::vector<std::string>& values(const command_option& option) const;
    // The last value given to an option that was given.
    const std::string& value(const command_option& option) const { return values(option).back(); }
};

parsed_options parse_options(const std::string& command, const std::vector<std::string>& arguments,
                             const std::vector<command_option>& options);

// The options' lines of a help: each option's forms, then its help in a column of its own.
std::string option_lines(const std::vector<command_option>& options);

}  // namespace command_line
