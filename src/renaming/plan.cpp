/*
 * Plans a run from the images read, without moving a file itself. The images are judged against
 * each other first; then those kept are given their list's names, and after them the leftovers are
 * set aside or only told of. Both ways go through plan_move and end in take_step, which adds each
 * new name to the set that later plans are checked against. In an applied run the steps are
 * returned for the caller to carry out; in a dry run they go to the record at once and the
 * returned list is empty.
 */
#include "renaming/plan.h"

#include <set>
#include <unordered_map>

#include "collection/companions.h"
#include "collection/image_reading.h"
#include "platform/caseless_index.h"
#include "platform/dir_search.h"
#include "platform/file_moves.h"
#include "platform/path.h"
#include "platform/regular_file.h"
#include "renaming/leftovers.h"
#include "renaming/target_folder.h"
#include "rom/game_details.h"

namespace renaming {
namespace {

// Why a leftover is not renamed, for the line that tells it.
std::string leftover_reason(const image_fate& fate, const read_image& image, const std::vector<read_image>& images,
                            const dat::dat_list& dats) {
    // Formed for each kind, though only a duplicate or a version not kept reads it; for the others
    // the index still has to lie within images.
    const read_image& other = images[fate.instead];
    // Needs an image that a list names, as the ROM pointer is followed unchecked; the unused case
    // therefore never calls it.
    const auto game = [&](const read_image& of) { return std::string(dats.game_of(*of.match.rom)); };
    const auto path = [](const read_image& of) { return collection::entry_path(of.file, of.entry); };
    switch (fate.kind) {
        case leftover::duplicate:
            return "another copy of " + game(image) + ", which " + path(other) + " is";
        case leftover::excluded:
            return game(image) + " is of a kind that --exclude leaves out";
        case leftover::not_kept:
            return game(image) + " is not kept: " + path(other) + " (" + game(other) + ") is kept for its title";
        case leftover::unused:
        case leftover::none:
            break;
    }
    return "no list names it";
}

// Holds the state of one plan: what has been given or claimed so far decides what later images may
// take, so the order of the passes in take matters.
class planner {
   public:
    planner(const run_options& options, const dat::dat_list& dats, const collection::game_titles& titles,
            emptied_folders& emptied, run_record& record)
        : options_(options), dats_(dats), titles_(titles), emptied_(emptied), record_(record) {}

    // Meant to be called once for each planner, as it hands out the collected steps and leaves the
    // claimed names behind.
    std::vector<planned_step> take(const std::vector<read_image>& images) {
        // The image that a cut-off run wrote without its header is the old file's to finish, not
        // a copy of it: it stands aside while the old file is judged.
        const std::set<std::string> written_before = left_by_header_removal(images);
        std::vector<placed_image> placed;
        std::vector<std::size_t> judged;
        for (std::size_t i = 0; i < images.size(); ++i) {
            if (written_before.count(images[i].file)) continue;
            placed.push_back(placed_of(images[i]));
            judged.push_back(i);
        }
        // Fates are indexed by position in placed, not in images; judged leads back. With image 1
        // of three standing aside, judged is {0, 2}.
        const std::vector<image_fate> fates = fates_of(placed, titles_);
        // Claims are complete before any leftover is set aside, whatever the images' order, or a
        // leftover could carry off a kept image's saved game.
        for (std::size_t j = 0; j < judged.size(); ++j)
            if (fates[j].kind == leftover::none) claim_save(images[judged[j]]);
        // The kept images choose first, so a leftover cannot take a name that one of them is to
        // get.
        for (std::size_t j = 0; j < judged.size(); ++j)
            if (fates[j].kind == leftover::none) give_listed_name(images[judged[j]]);
        for (std::size_t j = 0; j < judged.size(); ++j) {
            if (fates[j].kind == leftover::none) continue;
            image_fate fate = fates[j];
            // Translates the index for leftover_reason, which looks in images: with judged {0, 2},
            // an instead of 1 becomes 2.
            fate.instead = judged[fate.instead];
            set_aside(images[judged[j]], leftover_reason(fate, images[judged[j]], images, dats_));
        }
        // planned_ is a member, so without the move the whole list would be copied.
        return std::move(planned_);
    }

   private:
    placed_image placed_of(const read_image& image) {
        const platform::path_parts parts = platform::split_path(image.file);
        placed_image placed{parts.directory, image.match.rom};
        // An image in an archive or one that no list names keeps all three marks false, so a loose
        // copy with a saved game is kept before an archived one.
        if (image.entry || !image.match.rom) return placed;
        placed.has_save = !saved_game_of(parts).empty();
        placed.has_companions = !collection::companions_of(parts.directory, parts.name, parts.name, names_).empty();
        placed.named_as_listed = collection::named_as_listed(image.file, image.entry, dats_.name_of(*image.match.rom));
        return placed;
    }

    std::string saved_game_of(const platform::path_parts& image) {
        return platform::find_entry(image.directory, loadermod::saved_game_name(image.name),
                                    platform::search_for::files, names_);
    }

    // The saved game a kept image has stays with it: a leftover that shares it goes without it.
    void claim_save(const read_image& image) {
        if (image.entry) return;
        const platform::path_parts parts = platform::split_path(image.file);
        const std::string save = saved_game_of(parts);
        if (!save.empty()) claimed_saves_.insert(platform::join_path(parts.directory, save));
    }

    // The images that an unfinished removal of a copier header wrote under their list's name: each
    // is the image of another file read, which has its header still and is to lose it.
    std::set<std::string> left_by_header_removal(const std::vector<read_image>& images) const {
        // Works out the path that removing each header would write to and looks for a file read
        // there with the same SHA-1. The path is built as give_listed_name builds it, so the two
        // must change together.
        std::set<std::string> written;
        if (!options_.remove_headers) return written;
        std::unordered_map<std::string, const read_image*> by_path;
        for (const read_image& image : images)
            if (!image.entry) by_path.emplace(image.file, &image);
        for (const read_image& image : images) {
            if (image.entry || !collection::keeps_extra_header(image.match, image.image)) continue;
            const std::string name(collection::listed_base_name(dats_.name_of(*image.match.rom)));
            std::string folder = into_folder(image, name);
            if (folder.empty()) folder = platform::split_path(image.file).directory;
            const auto made = by_path.find(platform::join_path(folder, name));
            // A headered file that has the list's name already finds itself here; it is still to
            // be rewritten, so it must not stand aside.
            if (made != by_path.end() && made->second != &image &&
                made->second->image.digests.sha1 == image.image.digests.sha1)
                written.insert(made->first);
        }
        return written;
    }

    // The folder an image goes into under the folder pattern, or empty where it stays in its own.
    std::string into_folder(const read_image& image, const std::string& new_name) const {
        // The pattern counts from the operand, not from the image's own folder: for an image in
        // roms/sub found through the directory roms, a pattern that gives Q leads to roms/Q. For a
        // file operand it counts from that file's folder, and an absolute result stands as it is.
        if (!options_.into) return {};
        const std::string& operand = options_.operands[image.operand];
        const std::string base =
            platform::is_existing_directory(operand) ? operand : platform::split_path(operand).directory;
        const dat::dat_rom& rom = *image.match.rom;
        const std::string folder = expanded_folder(
            *options_.into,
            {titles_.rules().one_per_title ? dats_.game(titles_.title_game(rom.game)) : std::string_view(new_name),
             titles_.first_region(rom.game), dats_.lists()[dats_.list_of(rom)].name});
        const std::string target = folder.starts_with('/') ? folder : platform::join_path(base, folder);
        // Empty also means that the image lies in the right folder already, which lets the caller
        // leave a well-named image alone.
        return platform::same_file(target, platform::split_path(image.file).directory) ? std::string() : target;
    }

    // The set-aside folder, with the image's folder below the path it came from.
    std::string aside_folder(const read_image& image) const {
        // Needs options_.set_aside to hold a value, which set_aside checks first. For the operand
        // roms and an image in roms/sub, cutting the operand leaves /sub, and the image goes to
        // sub below the set-aside folder. An image directly in roms, or given as a file, goes into
        // that folder itself.
        const std::string& operand = options_.operands[image.operand];
        std::string folder = platform::split_path(image.file).directory;
        if (platform::is_existing_directory(operand) && folder.starts_with(operand))
            folder.erase(0, operand.size());
        else
            folder.clear();
        const auto below = folder.find_first_not_of('/');
        const std::string aside = platform::without_trailing_separators(*options_.set_aside);
        return below == std::string::npos ? aside : platform::join_path(aside, folder.substr(below));
    }

    // Works out the name and folder, then lets plan_move decide whether the step can be made. An
    // extra copier header has three outcomes: it is removed, it is kept under the headered name,
    // or the renaming is refused.
    void give_listed_name(const read_image& read) {
        const auto& [file, entry, image, match, operand] = read;
        const std::string listed(dats_.name_of(*match.rom));
        const bool extra_header = collection::keeps_extra_header(match, image);
        const bool remove_header = extra_header && options_.remove_headers;
        const bool keep_header = extra_header && options_.keep_headers;
        const std::string new_name = keep_header ? headered_name(listed) : listed;
        if (entry) {
            if (collection::named_as_listed(file, entry, listed)) return;
            return record_.refused(collection::entry_path(file, *entry),
                                   "inside an archive, left as it is (the list names it " + listed + ")");
        }
        const std::string target = into_folder(read, std::string(collection::listed_base_name(new_name)));
        // An image in its place under its name needs no step, unless its header is still to be
        // removed: that rewrites the file even where the name stays.
        if (target.empty() && collection::named_as_listed(file, entry, new_name) && !remove_header) return;
        move_plan plan = plan_move(file, new_name, names_, taken_,
                                   remove_header ? std::optional(image.digests.sha1) : std::nullopt, target);
        if (!plan.step) return record_.refused(file, plan.refusal);
        // Comes after plan_move because the message tells the name the plan arrived at.
        if (extra_header && !remove_header && !keep_header)
            return record_.refused(file, "not renamed to " + plan.step->to +
                                             ": it keeps a copier header that the list's image has not; "
                                             "--remove-headers writes the image without it");
        take_step(file, *plan.step, false);
    }

    // The image keeps its name and changes only its folder, under the same refusals as a renaming.
    // Without a set-aside folder, or inside an archive, it is only told of.
    void set_aside(const read_image& read, const std::string& reason) {
        if (!options_.set_aside || read.entry) {
            record_.listen().told(collection::entry_path(read.file, read.entry), reason + "; left as it is");
            return;
        }
        const std::string name = platform::split_path(read.file).name;
        move_plan plan = plan_move(read.file, name, names_, taken_, std::nullopt, aside_folder(read));
        if (!plan.step) return record_.refused(read.file, reason + "; not set aside: " + plan.refusal);
        take_step(read.file, *plan.step, true);
    }

    // Takes the step into the plan: its names are the run's from now on. A dry run tells it; an
    // applied run carries it out once the whole plan is journaled. An image that is a link stays
    // where it is, so that it still leads to its file.
    void take_step(const std::string& file, const image_move& planned, bool set_aside) {
        image_move step = planned;
        // A link renamed within its folder passes, since a relative link is resolved from the
        // folder it lies in; only a change of folder is refused below.
        const bool moves =
            !step.target_directory.empty() && !platform::same_file(step.target_directory, step.directory);
        if (moves && platform::is_link(file))
            return record_.refused(file, "is a link: left where it is, so that it still leads to its file");
        if (set_aside && !step.save_from.empty() && claimed_saves_.count(step.from_path(step.save_from))) {
            step.save_from.clear();
            step.save_to.clear();
        }
        // Nothing is moved while the plan is made, so the disk does not show these names as used.
        // They are entered only after the link check, so a refused image holds no name.
        taken_.insert(step.to_path(step.to));
        if (!step.save_from.empty()) taken_.insert(step.to_path(step.save_to));
        for (const auto& companion : step.companions) taken_.insert(step.to_path(companion.second));
        if (options_.apply) return planned_.push_back({file, std::move(step), set_aside});
        emptied_.moved_out(step);
        record_.step_made(step, set_aside);
    }

    const run_options& options_;
    const dat::dat_list& dats_;
    const collection::game_titles& titles_;
    emptied_folders& emptied_;
    run_record& record_;
    // One index serves the searches for saved games and companions and plan_move alike, for the
    // whole plan.
    platform::caseless_index names_;
    std::set<std::string> taken_;          // the names the plan has given already
    std::set<std::string> claimed_saves_;  // the saved games of the images kept
    std::vector<planned_step> planned_;    // an applied run's plan
};

}  // namespace

// The planner lives only for this call and keeps references to the arguments; the steps returned
// are its own list, moved out.
std::vector<planned_step> plan_run(const std::vector<read_image>& images, const run_options& options,
                                   const dat::dat_list& dats, const collection::game_titles& titles,
                                   emptied_folders& emptied, run_record& record) {
    return planner(options, dats, titles, emptied, record).take(images);
}

}  // namespace renaming
