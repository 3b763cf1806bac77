/*
 * Runs the dat command: turns files and directories into a Logiqx XML dump list on standard output
 * or in a file. dat_command hands out the row that ties the options and help to usage_problem and
 * dump_list. dump_list finds the files, checks the output path against them, lets dat_of_files
 * make one text of them in memory, tells what was left out and writes last, so an output that is
 * refused costs no reading of images.
 */
#include <ostream>

#include "collection/folder_dat.h"
#include "digest/image_digest.h"
#include "platform/atomic_file.h"
#include "platform/output_file.h"
#include "platform/path.h"
#include "tool/command_line_names.h"
#include "tool/commands.h"
#include "tool/shared_options.h"
#include "tool/tool_output.h"

namespace tool {
namespace {

const command_option output_option{"output", 'o', "FILE", "write the list to FILE (default: standard output)"};
const command_option force_option{"force", 'f', nullptr, "replace an existing FILE (never one the run reads)"};
const command_option name_option{"name", 0, "NAME", "the list's name (default: the first DIR's or FILE's name)"};
const command_option version_option{"version", 0, "TEXT", "the list's version (default: none)"};
const command_option all_option{"all", 'a', nullptr,
                                "every file of a DIR or of an archive, not only the SNES patterns"};

std::string list_name(const parsed_options& options) {
    if (options.has(name_option)) return options.value(name_option);
    // front() needs at least one operand, which usage_problem demands. Trailing separators go
    // first, so that a DIR given as roms/ is named roms.
    const std::string first = platform::without_trailing_separators(options.operands.front());
    return platform::split_path(first).name;
}

std::optional<std::string> usage_problem(const parsed_options& options) {
    if (options.operands.empty()) return "dat needs a FILE or DIR";
    // An empty value would otherwise count as given, since has() is all that dump_list asks before
    // it takes the path.
    if (options.has(output_option) && options.value(output_option).empty()) return "--output needs a FILE";
    return std::nullopt;
}

int dump_list(const parsed_options& options, std::ostream& out, std::ostream& err, const run_setting& setting) {
    if (const platform::Status available = digest::digests_available(); !available) {
        report_failure(err, available);
        return trouble;
    }
    const bool all = options.has(all_option);
    const collection::folder_files found = files_of(options.operands, all, options.has(recursive_option), err);
    if (options.has(output_option)) {
        const std::string& path = options.value(output_option);
        // The check needs what files_of found: the output is held against the operands, the
        // images, the saves and the other files, and --force does not lift that.
        if (const platform::Status allowed = platform::check_output(
                path, {&options.operands, &found.files, &found.saves, &found.not_images}, options.has(force_option));
            !allowed) {
            report_file(err, path, allowed.reason());
            return trouble;
        }
    }
    collection::folder_dat dat;
    {
        // The inner block ends the progress line before the messages below are written to err; dat
        // is declared outside it to outlive it. The callback's done is a count and hides the exit
        // status of that name.
        progress_line progress(err, shows_progress(setting), "Listing");
        dat = collection::dat_of_files(found.files, all, list_name(options),
                                       options.has(version_option) ? options.value(version_option) : "",
                                       [&](std::size_t done, std::size_t total) { progress.update(done, total); });
    }
    if (report_failure(err, dat.failure)) return trouble;
    int result = found.all_read ? done : trouble;
    for (const auto& [path, why] : dat.unreadable) {
        report_file(err, path, why.reason() + " (left out)");
        result = trouble;
    }
    // Unlike the unreadable files above, these leave the exit status as it is.
    for (const std::string& left_out : dat.left_out) err << "yakrotool: " << left_out << " (left out)\n";
    if (!options.has(output_option)) {
        out << dat.xml;
        return result;
    }
    // A failed write returns failed even where unreadable files had set result to trouble.
    if (const platform::Status written = platform::replace_file(options.value(output_option), dat.xml); !written) {
        report_file(err, options.value(output_option), written.reason());
        return failed;
    }
    return result;
}

}  // namespace

command dat_command() {
    return {"dat",
            "write a dump list (Logiqx XML) of the images of files and directories",
            "Usage: yakrotool dat [OPTION]... FILE|DIR...\n"
            "Write a Logiqx XML dump list of the images given: a game per image, named by its file's name\n"
            "without the extension, with one rom of the file's name, size, CRC32, MD5 and SHA-1 as the file\n"
            "is (a copier header included); a game per zip or 7z archive, named by the archive, with a rom\n"
            "for each of its entries. A DIR stands for its images, as for verify.\n",
            {output_option, force_option, name_option, version_option, recursive_option, all_option, help_option},
            "yakrotool verify --dat of the list verifies every image it was made of. FILE is never one the\n"
            "run reads (nor a link to one), and an existing file is replaced only with --force: both are\n"
            "refused with exit status 2 before anything is read. A file that cannot be read is told and left\n"
            "out (exit status 2); exit status 1 when FILE cannot be written.\n",
            dump_list,
            usage_problem};
}

}  // namespace tool
