#include <algorithm>
#include <ostream>
#include <set>
#include <string>

#include "collection/dat_matching.h"
#include "collection/folder_files.h"
#include "collection/image_reading.h"
#include "collection/renaming.h"
#include "dat/dat_file.h"
#include "messages/escaped.h"
#include "platform/caseless_index.h"
#include "platform/path.h"
#include "rom/header_probe.h"
#include "tool/commands.h"
#include "tool/progress_line.h"
#include "tool/shared_options.h"
#include "tool/tool_output.h"

namespace tool {
namespace {

const command_option all_option{"all", 'a', nullptr, "every regular file of a DIR, not only the SNES patterns"};
const command_option apply_option{"apply", 0, nullptr, "rename"};
const command_option remove_headers_option{"remove-headers", 0, nullptr,
                                           "write an image whose list's image has no copier header without it"};
const command_option keep_headers_option{"keep-headers", 0, nullptr,
                                         "rename an image whose list's image has no copier header as it is"};

// FROM<TAB>TO, the paths escaped as every path of the output is.
void print_renaming(std::ostream& out, const std::string& directory, const std::string& from, const std::string& to) {
    out << messages::escaped(platform::join_path(directory, from)) << '\t'
        << messages::escaped(platform::join_path(directory, to)) << '\n';
}

int rename_images(const parsed_options& options, std::ostream& out, std::ostream& err, const run_setting& setting) {
    if (!options.has(dat_option)) return usage_error(err, "rename", "rename needs --dat");
    if (collection::has_empty_list(options.values(dat_option))) return usage_error(err, "rename", "--dat needs a FILE");
    if (options.operands.empty()) return usage_error(err, "rename", "rename needs a DIR");
    if (options.has(remove_headers_option) && options.has(keep_headers_option))
        return usage_error(err, "rename", "--remove-headers and --keep-headers exclude each other");
    dat::dat_list dats;
    if (report_failure(err, collection::load_dats(options.values(dat_option), dats, setting.own_process)))
        return trouble;
    const bool all = options.has(all_option);
    const collection::folder_files found = files_of(options.operands, all, options.has(recursive_option), err);

    const bool apply = options.has(apply_option);
    progress_line progress(err, shows_progress(setting), "Checking");
    int outcome = found.all_read ? done : trouble;
    // A renaming that is refused leaves the run failed; a file that cannot be read or renamed is
    // trouble.
    const auto told = [&](const std::string& path, const std::string& reason, int status) {
        progress.clear();
        report_file(err, path, reason);
        outcome = std::max(outcome, status);
    };
    const auto left_undone = [&](const std::string& path, const std::string& reason) { told(path, reason, failed); };
    platform::caseless_index names;
    std::set<std::string> taken;  // the names a dry run has given already
    collection::read_in_order(
        found.files, all, loadermod::four_probes(), setting.own_process,
        [&](std::size_t shown, std::size_t total) { progress.update(shown, total); },
        [&](const std::string& file, const collection::verify_finding& finding) {
            const auto& [entry, image] = finding;
            if (!image.status) return told(entry_path(file, entry), image.status.reason(), trouble);
            const collection::dat_match match = collection::find_match(dats, image);
            if (!match.rom) return;
            const std::string listed(dats.name_of(*match.rom));
            const bool extra_header = collection::keeps_extra_header(match, image);
            const bool remove_header = extra_header && options.has(remove_headers_option);
            if (collection::named_as_listed(file, entry, listed) && !remove_header) return;
            if (entry)
                return left_undone(entry_path(file, *entry),
                                   "inside an archive, left as it is (the list names it " + listed + ")");
            collection::planned_renaming plan = collection::plan_renaming(
                file, listed, names, taken, remove_header ? std::optional(image.digests.sha1) : std::nullopt);
            if (!plan.step) return left_undone(file, plan.refusal);
            const collection::renaming& step = *plan.step;
            if (extra_header && !remove_header && !options.has(keep_headers_option))
                return left_undone(file, "not renamed to " + step.to +
                                             ": it keeps a copier header that the list's image has "
                                             "not; --remove-headers writes the image without it");
            if (apply) {
                const collection::renaming_outcome applied = collection::apply_renaming(step);
                for (const auto& [path, reason] : applied.stranded) told(path, reason, trouble);
                if (!applied.status) return told(file, applied.status.reason(), trouble);
            } else {
                taken.insert(platform::join_path(step.directory, step.to));
                if (!step.save_to.empty()) taken.insert(platform::join_path(step.directory, step.save_to));
                for (const auto& companion : step.companions)
                    taken.insert(platform::join_path(step.directory, companion.second));
            }
            print_renaming(out, step.directory, step.from, step.to);
            if (!step.save_from.empty()) print_renaming(out, step.directory, step.save_from, step.save_to);
            for (const auto& [from, to] : step.companions) print_renaming(out, step.directory, from, to);
        });
    progress.clear();
    return outcome;
}

}  // namespace

command rename_command() {
    return {"rename",
            "give verified images the file names their dump list gives them",
            "Usage: yakrotool rename --dat=FILE [OPTION]... DIR...\n"
            "Give each image of DIR that a dump list names the file name the list gives it, in the same\n"
            "directory. Without --apply only print what would be done.\n",
            {dat_option, all_option, recursive_option, apply_option, remove_headers_option, keep_headers_option,
             help_option},
            "Each renaming is printed as FROM<TAB>TO. The image's saved game (its name without the\n"
            "extension's last three characters, then srm, in any letter case) is renamed with it, so that\n"
            "no save is orphaned, and so are its companions of the same name: MSU-1 data (NAME.msu,\n"
            "NAME-N.pcm) and patches (NAME.ips, NAME.bps); when one cannot follow, all go back. No file is ever "
            "replaced: a name another file has, or a saved game the\n"
            "new name would find, is told and the image left as it is; so are a name no file may have, a\n"
            "saved game's name (any name ending in srm) and archives' entries. An image that the list\n"
            "knows without its copier header is left as it is unless --remove-headers (a new file without\n"
            "the header, synced and checked against the list's SHA-1, then the old file removed) or\n"
            "--keep-headers (renamed as it is) is given; no byte of any other file is changed.\n"
            "Exit status 0 when nothing was left undone, 1 when a renaming was refused, 2 on trouble:\n"
            "wrong usage, or a file or list that could not be read, or a file that could not be renamed.\n",
            rename_images};
}

}  // namespace tool
