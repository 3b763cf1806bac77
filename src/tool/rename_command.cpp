/*
 * Turns the command line into one renaming run over the given folders and reports how it went. The
 * options are checked for conflicts, then the title rules, the clone list and the dump lists are
 * read, and only after that does the run start, so a list that cannot be loaded ends the command
 * before any image is looked at. While it works, the run speaks through three callbacks: progress,
 * moves for standard output and messages for standard error. Its counts then give the summary line
 * and the exit status.
 */
#include <optional>
#include <ostream>
#include <string>

#include "collection/dat_matching.h"
#include "collection/game_titles.h"
#include "dat/dat_file.h"
#include "messages/escaped.h"
#include "renaming/run.h"
#include "renaming/target_folder.h"
#include "tool/command_line_names.h"
#include "tool/commands.h"
#include "tool/shared_options.h"
#include "tool/title_options.h"
#include "tool/tool_output.h"

namespace tool {
namespace {

const command_option all_option{"all", 'a', nullptr, "every regular file of a DIR, not only the SNES patterns"};
// Without it the run is a dry one; the same flag also picks the wording of the summary line.
const command_option apply_option{"apply", 0, nullptr, "rename"};
// Excluded by --keep-headers, as the two give opposite answers for the same image; usage_problem
// refuses them together.
const command_option remove_headers_option{"remove-headers", 0, nullptr,
                                           "write an image whose list's image has no copier header without it"};
const command_option keep_headers_option{"keep-headers", 0, nullptr,
                                         "rename an image whose list's image has no copier header as it is, to .smc"};
const command_option into_option{"into", 0, "PATTERN",
                                 "move each image renamed into this folder of its DIR (or this absolute one):\n"
                                 "{letter}, {region} and {list} are put in, made as needed"};
const command_option set_aside_option{"set-aside", 0, "DIR",
                                      "move duplicates, images no list names, excluded games and versions not\n"
                                      "kept into DIR, their folders kept below it"};

// Each move as FROM<TAB>TO on standard output, the paths escaped as every path of the output is;
// the rest on standard error, the progress line cleared first.
renaming::listener printed_run(std::ostream& out, std::ostream& err, progress_line& progress) {
    // The three callbacks are given by position: progress, move, message. They hold the streams
    // and the progress line by reference, so those must outlive the run, as the locals and
    // parameters of rename_images do.
    return {[&progress](std::size_t read, std::size_t total) { progress.update(read, total); },
            [&out](const std::string& from, const std::string& to) {
                // Standard output gets nothing but these lines, so a script can split each at its
                // tab; escaping the paths is what keeps a tab or line break in a name from being
                // taken for a separator.
                out << messages::escaped(from) << '\t' << messages::escaped(to) << '\n';
            },
            [&err, &progress](const std::string& path, const std::string& text) {
                // Without this the message would be appended to the unfinished progress line on
                // the terminal.
                progress.clear();
                report_file(err, path, text);
            }};
}

// Keeps an option that was not given apart from one given with an empty value. When an option is
// repeated the last one counts: --into=A --into=B gives B.
std::optional<std::string> value_of(const parsed_options& options, const command_option& option) {
    return options.has(option) ? std::optional(options.value(option)) : std::nullopt;
}

// Filled by position, and the five flags in a row are all plain booleans: swapping two of them
// still compiles but would, for instance, turn a dry run into a real one. The order must follow
// the fields of run_options.
renaming::run_options run_options_of(const parsed_options& options, const run_setting& setting) {
    return {options.operands,
            options.has(all_option),
            options.has(recursive_option),
            options.has(apply_option),
            options.has(remove_headers_option),
            options.has(keep_headers_option),
            value_of(options, into_option),
            value_of(options, set_aside_option),
            setting.own_process};
}

// The rename command's own usage errors.
std::optional<std::string> usage_problem(const parsed_options& options) {
    // Has to come first, since the next check reads the values of --dat.
    if (!options.has(dat_option)) return "rename needs --dat";
    if (collection::has_empty_list(options.values(dat_option))) return "--dat needs a FILE";
    if (options.operands.empty()) return "rename needs a DIR";
    if (options.has(remove_headers_option) && options.has(keep_headers_option))
        return "--remove-headers and --keep-headers exclude each other";
    if (options.has(set_aside_option) && options.value(set_aside_option).empty()) return "--set-aside needs a DIR";
    // The pattern is checked here so that a bad one is a usage error, told with the option's name
    // in front, and not a failure in the middle of a run.
    if (options.has(into_option))
        if (const platform::Status pattern = renaming::check_folder_pattern(options.value(into_option)); !pattern)
            return "--into: " + pattern.reason();
    if (const auto problem = title_problem(options)) return problem;
    // Comes last, so that the options it judges as a whole already have a checked pattern and a
    // set-aside folder that is not empty. The setting of the run is not known here, so a default
    // one fills the last field.
    return renaming::set_aside_problem(run_options_of(options, {}));
}

// There is no default case, so a compiler can warn when an outcome is added. Trouble breaks out to
// the final return, which also catches a value outside the enumeration, so anything unknown counts
// as the worst status.
int exit_status(renaming::outcome result) {
    switch (result) {
        case renaming::outcome::done:
            return done;
        case renaming::outcome::refused:
            return failed;
        case renaming::outcome::trouble:
            break;
    }
    return trouble;
}

int rename_images(const parsed_options& options, std::ostream& out, std::ostream& err, const run_setting& setting) {
    // Not const, because the rules are handed to read_clone_list and then moved into the titles
    // below.
    collection::title_rules rules = title_rules_of(options);
    collection::clone_list clones;
    // Comes before the dump lists, so a bad clone list ends the command without loading them.
    if (!read_clone_list(options, clones, rules, err)) return trouble;
    const renaming::run_options run = run_options_of(options, setting);
    dat::dat_list dats;
    if (report_failure(err, collection::load_dats(options.values(dat_option), dats, setting.own_process)))
        return trouble;
    // The rules are moved from here and must not be used afterwards.
    const collection::game_titles titles(dats, std::move(rules));
    progress_line progress(err, shows_progress(setting), "Checking");
    const renaming::run_result result = renaming::run(run, dats, titles, printed_run(out, err, progress));
    // A failure of the run as a whole ends here with status 2 and no summary. Refusals of single
    // images are not failures in this sense: they are in the counts and reach exit_status.
    if (report_failure(err, result.failure)) return trouble;
    // The summary must start on a line of its own, not behind the last progress text.
    progress.clear();
    // Goes to standard error, to keep the list of moves on standard output free of it. A dry run
    // reads like "dry run: would rename 3, would set aside 1, refused 0".
    err << renaming::summary_line(result.counts, run.apply) << '\n';
    return exit_status(result.counts.result);
}

}  // namespace

// Options such as --exclude and --one-per-title, named in the help, are not in the list here but
// come in through with_title_options. The exit statuses in the text mirror exit_status and the
// early returns of rename_images, so they have to change together.
command rename_command() {
    return {"rename",
            "give verified images the file names their dump list gives them",
            "Usage: yakrotool rename --dat=FILE [OPTION]... DIR...\n"
            "Give each image of DIR that a dump list names the file name the list gives it, in the same\n"
            "directory or the folder of --into. Without --apply only print what would be done.\n",
            with_title_options({dat_option, all_option, recursive_option, apply_option, remove_headers_option,
                                keep_headers_option, into_option, set_aside_option, help_option}),
            "Each renaming is printed as FROM<TAB>TO. The image's saved game (its name without the\n"
            "extension's last three characters, then srm, in any letter case) is renamed with it, so that\n"
            "no save is orphaned, and so are its companions of the same name: MSU-1 data (NAME.msu,\n"
            "NAME-N.pcm) and patches (NAME.ips, NAME.bps, NAME.ups); when one cannot follow, all go back.\n"
            "No file is ever replaced: a name another file has, or a saved game the new name would find,\n"
            "is told and the image left as it is; so are a name no file may have, a\n"
            "saved game's name (any name ending in srm) and archives' entries. An image that the list\n"
            "knows without its copier header is left as it is unless --remove-headers (a new file without\n"
            "the header, synced and checked against the list's SHA-1, then the old file removed) or\n"
            "--keep-headers (renamed as it is, to .smc) is given; no byte of any other file is changed.\n"
            "An image is renamed to the name of the first list that knows the file as it is, copier header\n"
            "included, else of the first list that knows its image.\n"
            "Leftovers: a second copy of a ROM, an image no list names, a game of a kind --exclude leaves\n"
            "out, and with --one-per-title each version of a title that another in its folder ranks\n"
            "before, are told and left as they are, or moved into the DIR of --set-aside with their saved\n"
            "games and companions, never over a file; what lies in that DIR is not read.\n"
            "The run is judged and planned whole first. With --apply the plan is journaled in each DIR\n"
            "(.yakrotool-renaming) before anything moves, and a run cut off is finished by the next; a\n"
            "journal that names files outside the folders given, or a link on the way of a move, stops\n"
            "the run with nothing moved. One run at a time writes in a DIR; the folders its moves empty\n"
            "are removed.\n"
            "Last, one line on standard error: \"dry run: would rename N, would set aside M, refused K\",\n"
            "or with --apply \"renamed N, set aside M, refused K\".\n"
            "Exit status 0 when nothing was left undone, 1 when a renaming was refused, 2 on trouble:\n"
            "wrong usage, or a file or list that could not be read, or a file that could not be renamed.\n",
            rename_images,
            usage_problem};
}

}  // namespace tool
