/*
 * Picks the command that the first argument names from the command table, parses the arguments
 * after it and runs it, or answers the tool's own options when no command is named. For a command
 * the order is fixed: parsing errors, then --help, then the command's own usage check, then the
 * run, which so gets options already checked. The main help and the guess at a mistyped name read
 * the same table, so a command added there shows up in both.
 */
#include "tool/yakrotool.h"

#include <algorithm>
#include <ostream>
#include <string_view>

#include "messages/escaped.h"
#include "product.h"
#include "tool/command_line_names.h"
#include "tool/command_table.h"
#include "tool/tool_output.h"

namespace tool {
namespace {

// The commands' list is made from the table.
std::string main_help() {
    std::size_t widest = 0;
    for (const command& c : command_table()) widest = std::max(widest, std::string_view(c.name).size());
    std::string help =
        "Usage: yakrotool COMMAND [OPTION]... OPERAND...\n"
        "The loader's cartridge details and ROM lists for the shell and for scripts.\n"
        "\n"
        "Commands:\n";
    for (const command& c : command_table()) {
        const std::string_view name = c.name;
        // The name column is one wider than the longest name, which keeps the count of spaces
        // above zero: with a longest name of 6 letters, info gets 6 + 1 - 4 = 3.
        help.append("  ").append(name).append(widest + 1 - name.size(), ' ').append(c.summary).append("\n");
    }
    return help + "\nOptions:\n" + option_lines(tool_options()) +
           "\nExit status: 0 done, 1 a file could not be read or written (verify and rename: an image not\n"
           "verified, or a renaming refused), 2 wrong usage (verify and rename: or any trouble).\n";
}

int unknown_command(std::ostream& err, const std::string& typed) {
    std::vector<std::string_view> names;
    for (const command& c : command_table()) names.emplace_back(c.name);
    std::string problem = "unknown command '" + messages::escaped(typed) + "'";
    if (const auto meant = nearest_name(typed, names)) problem += "; did you mean '" + std::string(*meant) + "'?";
    return usage_error(err, "", problem);
}

}  // namespace

int yakrotool(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err,
              const run_setting& setting) {
    if (arguments.empty()) return usage_error(err, "", "no command given");
    const std::string& name = arguments.front();
    for (const command& c : command_table()) {
        if (name != c.name) continue;
        const parsed_options options =
            parse_options(c.name, std::vector<std::string>(arguments.begin() + 1, arguments.end()), c.options);
        // problem is a status, true when parsing went well, so the negation means that there is
        // one.
        if (!options.problem) return usage_error(err, c.name, options.problem.reason());
        // Asked before usage_problem, so that 'verify --help' without a FILE prints the help and
        // not the complaint that one is needed.
        if (options.has(help_option)) {
            out << c.help();
            return done;
        }
        if (c.usage_problem)
            if (const std::optional<std::string> problem = c.usage_problem(options))
                return usage_error(err, c.name, *problem);
        return c.run(options, out, err, setting);
    }
    if (!name.starts_with("-")) return unknown_command(err, name);
    const parsed_options options = parse_options("yakrotool", arguments, tool_options());
    if (!options.problem) return usage_error(err, "", options.problem.reason());
    // A word after the tool's own options is refused, since a command has to come first.
    if (!options.operands.empty()) return unknown_command(err, options.operands.front());
    if (options.has(version_option()))
        out << "yakrotool (" << product::name << ") " << product::version << "\n";
    else
        out << main_help();
    return done;
}

}  // namespace tool
