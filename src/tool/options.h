#pragma once

#include <map>
#include <string>
#include <vector>

namespace tool {

// One option of a command: --long_name, -short_name, with or without a value.
struct command_option {
    const char* long_name;
    char short_name;
    bool takes_value;
};

// A command's arguments sorted into options and operands as getopt_long sorts them: long options
// with "=" or a separate value, short forms, options before or after operands, "--" ending them.
struct parsed_options {
    std::map<char, std::string> given;  // by short name: the value, or empty
    std::vector<std::string> operands;
    std::string problem;  // what is wrong with the options, or empty

    bool has(char short_name) const { return given.count(short_name) != 0; }
};

parsed_options parse_options(const std::string& command, const std::vector<std::string>& arguments,
                             const std::vector<command_option>& options);

}  // namespace tool
