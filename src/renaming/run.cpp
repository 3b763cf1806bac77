/*
 * Takes a renaming run from its options to its counts. An applied run first locks its roots;
 * either kind of run then lists the files, has cut-off runs seen to, reads the images outside the
 * set-aside folder and has them planned, and an applied run carries that plan out. One record and
 * one emptied_folders are handed from step to step, so the counts returned at the end cover them
 * all. set_aside_problem stands apart: run does not call it, but both take the set-aside folder
 * from resolved_aside and so judge by the same path.
 */
#include "renaming/run.h"

#include <set>
#include <unordered_map>
#include <vector>

#include "collection/folder_files.h"
#include "collection/image_reading.h"
#include "platform/dir_search.h"
#include "platform/directory_lock.h"
#include "platform/path.h"
#include "platform/path_reach.h"
#include "renaming/carrying_out.h"
#include "renaming/cut_off_runs.h"
#include "renaming/emptied_folders.h"
#include "renaming/plan.h"
#include "renaming/run_reach.h"

namespace renaming {
namespace {

// Trailing separators go before the path is resolved. Without the option there is no folder, and
// callers then leave nothing out.
std::optional<std::string> resolved_aside(const run_options& options) {
    if (!options.set_aside) return std::nullopt;
    return platform::resolved_path(platform::without_trailing_separators(*options.set_aside));
}

// An operand that is a file, or does not exist, adds nothing here. The set drops an operand given
// twice in the same spelling; two spellings of one folder both stay.
std::set<std::string> given_folders(const std::vector<std::string>& operands) {
    std::set<std::string> folders;
    for (const std::string& operand : operands)
        if (platform::is_existing_directory(operand)) folders.insert(operand);
    return folders;
}

// The folders that the run reads: those given, and those of every file found.
std::set<std::string> folders_of(const std::vector<std::string>& operands, const collection::folder_files& found) {
    std::set<std::string> folders = given_folders(operands);
    // A file given by itself brings its folder in here, since given_folders takes directories
    // alone. Folders below a given one come in the same way, but just where a file was found in
    // them.
    for (const std::vector<std::string>* files : {&found.files, &found.saves, &found.not_images})
        for (const std::string& file : *files) folders.insert(platform::split_path(file).directory);
    return folders;
}

// The files found and read, each with the path given that it came from; those in the set-aside
// folder are not read, so that a second run moves nothing more.
struct files_to_read {
    std::vector<std::string> files;
    // Keyed by the path as found. read_images looks files up with at(), which throws on a path
    // that is not here, so whatever goes into files must go in here too.
    std::unordered_map<std::string, std::size_t> operand_of;
};

files_to_read outside(const collection::folder_files& found, const std::optional<std::string>& aside) {
    files_to_read read;
    for (std::size_t i = 0; i < found.files.size(); ++i) {
        if (aside && platform::lies_in(found.files[i], *aside)) continue;
        read.files.push_back(found.files[i]);
        // emplace keeps the first entry: a path found under two operands stays with the earlier
        // one.
        read.operand_of.emplace(found.files[i], found.operands[i]);
    }
    return read;
}

// The files the operands stand for, after what runs cut off left is finished; nothing where
// that stopped the run.
std::optional<collection::folder_files> files_found(const run_options& options, const run_reach& reach,
                                                    emptied_folders& emptied, run_record& record) {
    collection::folder_files found = collection::files_of(options.operands, options.all, options.recursive);
    // This goes to the listener directly, not through record.told, so it leaves the run's result
    // as it is; all_read below decides that.
    for (const auto& [path, why] : found.told) record.listen().told(path, why.reason());
    // A run cut off is finished first, and the folders read again as it left them.
    switch (finish_cut_off_runs(reach, folders_of(options.operands, found), options.apply, emptied, record)) {
        case cut_off::stopped:
            return std::nullopt;
        case cut_off::finished:
            // The first listing may name files that finishing has since moved, so it is replaced
            // whole. all_read below is then that of the new listing.
            found = collection::files_of(options.operands, options.all, options.recursive);
            break;
        case cut_off::none:
            break;
    }
    // The run goes on with the files that were found, but its result can no longer be better than
    // trouble.
    if (!found.all_read) record.made_worse(outcome::trouble);
    return found;
}

// Fills images by way of two callbacks, one for progress and one for each finding. An image that
// fails by itself is told and left behind, while the status returned is that of the reading as a
// whole.
platform::Status read_images(const files_to_read& read, const run_options& options, const dat::dat_list& dats,
                             std::vector<read_image>& images, run_record& record) {
    return collection::read_in_order(
        read.files, options.all, loadermod::four_probes(), options.own_process,
        [&](std::size_t shown, std::size_t total) { record.listen().progress(shown, total); },
        [&](const std::string& file, const collection::verify_finding& finding) {
            const auto& [entry, image] = finding;
            // Told with the default outcome, trouble. No read_image is made for it, so the plan
            // never weighs an unreadable image against others.
            if (!image.status) return record.told(collection::entry_path(file, entry), image.status.reason());
            images.push_back({file, entry, image, collection::find_match(dats, image), read.operand_of.at(file)});
        });
}

}  // namespace

// The set-aside folder may lie inside an operand but not around one. With operand /games/snes,
// /games/snes/old passes and /games is refused: outside() would drop every file below it, and the
// run would read nothing there.
std::optional<std::string> set_aside_problem(const run_options& options) {
    const std::optional<std::string> aside = resolved_aside(options);
    if (!aside) return std::nullopt;
    for (const std::string& operand : options.operands)
        if (platform::lies_in(operand, *aside))
            return "--set-aside " + *options.set_aside + " holds " + operand + ", which is to be read";
    return std::nullopt;
}

run_result run(const run_options& options, const dat::dat_list& dats, const collection::game_titles& titles,
               const listener& listen) {
    const run_reach reach(options);
    // One run at a time writes in a folder, and the whole of it.
    platform::directory_locks locks;
    // A dry run takes no lock. The locks belong to a local declared before the rest of the work,
    // so they are held until run returns, through reading, planning and moving.
    if (options.apply)
        if (platform::Status locked = locks.lock(reach.root_folders()); !locked) return {std::move(locked), {}};
    run_record record(listen);
    emptied_folders emptied(given_folders(options.operands));
    // Where files_found gives nothing, reading and planning are skipped and the result carries no
    // failure. The caller then has just the counts and what the listener was told to go by.
    if (const std::optional<collection::folder_files> found = files_found(options, reach, emptied, record)) {
        std::vector<read_image> images;
        // A failed read ends the run before planning, so none of this run's own moves has been
        // made. The counts so far still go back with the failure.
        if (platform::Status read =
                read_images(outside(*found, resolved_aside(options)), options, dats, images, record);
            !read)
            return {std::move(read), record.counts()};
        const std::vector<planned_step> plan = plan_run(images, options, dats, titles, emptied, record);
        // The plan is complete before the first move, so each choice in it rests on the folders as
        // they were read.
        if (options.apply) carry_out(plan, reach, emptied, record);
    }
    // For a dry run alone, as carry_out was handed emptied in an applied one. It comes after
    // plan_run, which has by then noted what the moves would empty.
    if (!options.apply) emptied.remove(false, record);
    return {{}, record.counts()};
}

}  // namespace renaming
