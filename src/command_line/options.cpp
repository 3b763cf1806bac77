/*
 * Turns a command's option table into what getopt_long wants, runs it over the arguments, and lays
 * the same table out as help text. key_of gives each option one number, which getopt_long returns
 * for its short and long form alike and which parse_options maps back to the long name that the
 * values are stored under. getopt_long keeps its state in globals, so two parses must not run at
 * once.
 */
#include "command_line/options.h"

#include <getopt.h>

#include <algorithm>

#include "messages/escaped.h"

namespace command_line {
namespace {

// What getopt_long returns for the option at index: its letter, or past every byte for an
// option without one.
int key_of(const std::vector<command_option>& options, std::size_t index) {
    // A letter stays below 256, also where char is signed, so the option at index 3 without a
    // letter gets 259 and cannot clash with one.
    return options[index].short_name != 0 ? static_cast<unsigned char>(options[index].short_name)
                                          : 256 + static_cast<int>(index);
}

}  // namespace

const std::vector<std::string>& parsed_options::values(const command_option& option) const {
    // The option must have been given, which has() tells: the result of find is used unchecked.
    return given.find(option.long_name)->second;
}

parsed_options parse_options(const std::string& command, const std::vector<std::string>& arguments,
                             const std::vector<command_option>& options) {
    std::string short_options = ":";  // a missing value returns ':' instead of '?'
    std::vector<option> long_options;
    std::map<int, const char*> long_name_of;
    for (std::size_t i = 0; i < options.size(); ++i) {
        const command_option& wanted = options[i];
        if (wanted.short_name != 0) {
            short_options += wanted.short_name;
            if (wanted.takes_value()) short_options += ':';
        }
        const int key = key_of(options, i);
        long_name_of[key] = wanted.long_name;
        long_options.push_back(
            {wanted.long_name, wanted.takes_value() ? required_argument : no_argument, nullptr, key});
    }
    // getopt_long finds the end of the table by this all-zero entry.
    long_options.push_back({nullptr, 0, nullptr, 0});

    // getopt_long skips the first word as the program's name, so the command stands there.
    std::vector<std::string> words{command};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // argv points into words, so words must not grow or change from here on.
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    parsed_options parsed;
    optind = 0;  // start afresh: the tests parse many command lines in one process
    // getopt_long prints nothing itself; the caller tells the problem.
    opterr = 0;
    const int argc = static_cast<int>(words.size());
    for (int found;
         (found = getopt_long(argc, argv.data(), short_options.c_str(), long_options.data(), nullptr)) != -1;) {
        const std::string word = argv[static_cast<std::size_t>(optind - 1)];
        if (found == '?' || found == ':') {
            const bool is_long = word.starts_with("--");
            // The name as typed may hold anything, line ends and terminal escapes included.
            const std::string name = messages::escaped(is_long ? word.substr(0, word.find('='))
                                                               : std::string("-") + static_cast<char>(optopt));
            if (found == ':')
                parsed.problem = platform::Status::invalid("option '" + name + "' needs a value");
            else if (is_long && optopt != 0)
                parsed.problem = platform::Status::invalid("option '" + name + "' takes no value");
            else
                parsed.problem = platform::Status::invalid("unknown option '" + name + "'");
            // The first problem ends the parse: options read before it stay in given, and operands
            // is empty.
            return parsed;
        }
        // An option without a value stores an empty text, so that has() finds it.
        parsed.given[long_name_of.at(found)].emplace_back(optarg ? optarg : "");
    }
    // getopt_long has moved the operands it met among the options to the end of argv, so they
    // start at optind.
    for (int at = optind; at < argc; ++at) parsed.operands.emplace_back(argv[static_cast<std::size_t>(at)]);
    return parsed;
}

std::string option_lines(const std::vector<command_option>& options) {
    const auto forms_of = [](const command_option& option) {
        // The four blanks are as wide as "-x, ", so the long names line up.
        std::string forms = option.short_name != 0 ? std::string("-") + option.short_name + ", " : "    ";
        forms.append("--").append(option.long_name);
        if (option.takes_value()) forms.append("=").append(option.value_name);
        return forms;
    };
    std::size_t widest = 0;
    for (const command_option& option : options) widest = std::max(widest, forms_of(option).size());
    // Two blanks before the forms and at least three after: with a widest form of 20, the help
    // starts after 25 characters.
    const std::size_t column = 2 + widest + 3;
    std::string lines;
    for (const command_option& option : options) {
        const std::string forms = forms_of(option);
        lines.append("  ").append(forms).append(column - 2 - forms.size(), ' ');
        for (const char c : option.help) {
            lines += c;
            // A further line of the help starts under the first one's text.
            if (c == '\n') lines.append(column, ' ');
        }
        lines += '\n';
    }
    return lines;
}

}  // namespace command_line
