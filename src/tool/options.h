#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace tool {

// One option of a command: --long_name, and -short_name where it has a short form (0 where it
// has none), with or without a value.
struct command_option {
    const char* long_name;
    char short_name;
    bool takes_value;
};

// A command's arguments sorted into options and operands as getopt_long sorts them: long options
// with "=" or a separate value, short forms, options before or after operands, "--" ending them.
struct parsed_options {
    std::map<std::string, std::vector<std::string>, std::less<>> given;  // by long name: the values, in order
    std::vector<std::string> operands;
    std::string problem;  // what is wrong with the options, or empty

    bool has(std::string_view long_name) const { return given.find(long_name) != given.end(); }
    // The values given to an option, in order (empty texts for an option without a value).
    const std::vector<std::string>& values(std::string_view long_name) const;
    // The last value given to an option that was given.
    const std::string& value(std::string_view long_name) const { return values(long_name).back(); }
};

parsed_options parse_options(const std::string& command, const std::vector<std::string>& arguments,
                             const std::vector<command_option>& options);

}  // namespace tool
