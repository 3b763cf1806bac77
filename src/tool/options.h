#pragma once

#include <map>
#include <string>
#include <vector>

namespace tool {

// One option of a command: --long_name, -short_name, with or without a value. An option without
// a short form has a control character for its short name, to be known by.
struct command_option {
    const char* long_name;
    char short_name;
    bool takes_value;
};

// A command's arguments sorted into options and operands as getopt_long sorts them: long options
// with "=" or a separate value, short forms, options before or after operands, "--" ending them.
struct parsed_options {
    std::map<char, std::vector<std::string>> given;  // by short name: the values, in order (empty texts without)
    std::vector<std::string> operands;
    std::string problem;  // what is wrong with the options, or empty

    bool has(char short_name) const { return given.count(short_name) != 0; }
    // The last value given to an option that was given.
    const std::string& value(char short_name) const { return given.at(short_name).back(); }
};

parsed_options parse_options(const std::string& command, const std::vector<std::string>& arguments,
                             const std::vector<command_option>& options);

}  // namespace tool
