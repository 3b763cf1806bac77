/*
 * Runs the list command: writes the ROM list of one directory to a file or to standard output.
 * list checks the directory, asks games_list for the names, checks the output path, and then lets
 * rom_list read the files and pass the text on piece by piece. Messages and progress go to err, so
 * out carries the list alone.
 */
#include <ostream>

#include "platform/dir_search.h"
#include "platform/output_file.h"
#include "platform/path.h"
#include "report/rom_list.h"
#include "rom/games_list.h"
#include "tool/command_line_names.h"
#include "tool/commands.h"
#include "tool/tool_output.h"

namespace tool {
namespace {

const command_option all_option{"all", 'a', nullptr, "list every file instead of the SNES patterns"};
// Built from the same constant that list falls back on, so the help and the default agree.
const command_option output_option{
    "output", 'o', "FILE",
    "the list file (default " + std::string(report::default_list_name) + "; - for standard output)"};
const command_option force_option{"force", 'f', nullptr, "replace an existing list file"};

std::optional<std::string> usage_problem(const parsed_options& options) {
    if (options.operands.size() != 1) return "list needs exactly one DIR";
    return std::nullopt;
}

int list(const parsed_options& options, std::ostream& out, std::ostream& err, const run_setting& setting) {
    const std::string& directory = options.operands.front();
    const std::string output = options.has(output_option) ? options.value(output_option) : report::default_list_name;
    if (!platform::is_existing_directory(directory)) {
        report_file(err, directory, "not a directory");
        return failed;
    }
    // For "-" the checks of the target below are skipped, since no file is replaced.
    const bool to_stdout = output == "-";
    const std::vector<std::string> games = rom::games_list(directory, options.has(all_option) ? 1 : 0);
    if (!to_stdout) {
        std::vector<std::string> read;
        // games holds names within the directory, so each is joined to it to become a path that
        // check_output can hold against the output.
        for (const std::string& game : games) read.push_back(platform::join_path(directory, game));
        const std::vector<std::string> folder{directory};
        if (const platform::Status allowed =
                platform::check_output(output, {&folder, &read}, options.has(force_option));
            !allowed) {
            report_file(err, output, allowed.reason());
            return trouble;
        }
        if (const platform::Status valid = report::check_list_name(output); !valid) {
            report_file(err, output, valid.reason());
            return failed;
        }
    }

    // Declared outside the block so that the progress line is gone before a failure is reported.
    platform::Status written;
    {
        progress_line progress(err, setting.err_is_terminal, "Listing");
        report::rom_list_observer observer;
        observer.progress = [&](std::size_t finished, std::size_t total) { progress.update(finished, total); };
        observer.unreadable = [&](const std::string& path, const platform::Status& status) {
            // Without this the message would run on from the progress line. The callback leaves
            // written alone, so a file left out does not by itself change the exit status.
            progress.clear();
            report_file(err, path, status.reason() + " (left out)");
        };
        // The list is written while its files are read.
        const auto make = [&](const report::list_sink& sink) {
            return report::rom_list(directory, games, observer, sink);
        };
        // Both ways run the same make and differ in the sink: standard output takes each piece as
        // it comes, while write_list_file supplies its own.
        if (to_stdout)
            written = make([&out](std::string_view piece) { out << piece; }).failure;
        else
            written = report::write_list_file(output, make);
    }
    if (!written) {
        report_file(err, output, written.reason());
        return failed;
    }
    return done;
}

}  // namespace

command list_command() {
    return {"list",
            "write the ROM list of a directory",
            "Usage: yakrotool list [OPTION]... DIR\n"
            "Write the ROM list of the games in DIR, as the loader's Create List does.\n",
            {all_option, output_option, force_option, help_option},
            "A target that is not a regular file (a device, FIFO, socket or a link to nothing) is never\n"
            "replaced, nor the folder or one of the files listed (or a link to one); an existing list file\n"
            "only with --force. Such a target is refused with exit status 2 before anything is read.\n",
            list,
            usage_problem};
}

}  // namespace tool
