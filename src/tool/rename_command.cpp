#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <system_error>
#include <unordered_map>
#include <vector>

#include "collection/dat_matching.h"
#include "collection/emptied_folders.h"
#include "collection/folder_files.h"
#include "collection/game_titles.h"
#include "collection/image_reading.h"
#include "collection/leftovers.h"
#include "collection/renaming.h"
#include "collection/renaming_journal.h"
#include "collection/target_folder.h"
#include "dat/dat_file.h"
#include "messages/escaped.h"
#include "platform/caseless_index.h"
#include "platform/dir_search.h"
#include "platform/directory_lock.h"
#include "platform/directory_tree.h"
#include "platform/path.h"
#include "platform/path_reach.h"
#include "platform/temporary_file.h"
#include "rom/game_details.h"
#include "rom/header_probe.h"
#include "tool/commands.h"
#include "tool/progress_line.h"
#include "tool/shared_options.h"
#include "tool/title_options.h"
#include "tool/tool_output.h"

namespace tool {
namespace {

const command_option all_option{"all", 'a', nullptr, "every regular file of a DIR, not only the SNES patterns"};
const command_option apply_option{"apply", 0, nullptr, "rename"};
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

// FROM<TAB>TO, the paths escaped as every path of the output is.
void print_move(std::ostream& out, const std::string& from, const std::string& to) {
    out << messages::escaped(from) << '\t' << messages::escaped(to) << '\n';
}

void print_renaming(std::ostream& out, const collection::renaming& step) {
    print_move(out, step.from_path(step.from), step.to_path(step.to));
    if (!step.save_from.empty()) print_move(out, step.from_path(step.save_from), step.to_path(step.save_to));
    for (const auto& [from, to] : step.companions) print_move(out, step.from_path(from), step.to_path(to));
}

// One image read, the ROM it is in the lists, and the path it came from.
struct read_image {
    std::string file;
    std::optional<std::string> entry;
    digest::image_report image;
    collection::dat_match match;
    std::size_t operand = 0;
};

bool same_directory(const std::string& a, const std::string& b) {
    struct stat x {};
    struct stat y {};
    return ::stat(a.c_str(), &x) == 0 && ::stat(b.c_str(), &y) == 0 && x.st_dev == y.st_dev && x.st_ino == y.st_ino;
}

// Whether path lies in the folder (canonical) or below it.
bool lies_in(const std::string& path, const std::filesystem::path& folder) {
    std::error_code error;
    const std::filesystem::path where = std::filesystem::weakly_canonical(path, error);
    if (error) return false;
    const auto [end, at] = std::mismatch(folder.begin(), folder.end(), where.begin(), where.end());
    return end == folder.end();
}

// Why a leftover is not renamed, for the line that tells it.
std::string leftover_reason(const collection::image_fate& fate, const read_image& image,
                            const std::vector<read_image>& images, const dat::dat_list& dats) {
    const read_image& other = images[fate.instead];
    const auto game = [&](const read_image& of) { return std::string(dats.game_of(*of.match.rom)); };
    switch (fate.kind) {
        case collection::leftover::duplicate:
            return "another copy of " + game(image) + ", which " + entry_path(other.file, other.entry) + " is";
        case collection::leftover::excluded:
            return game(image) + " is of a kind that --exclude leaves out";
        case collection::leftover::not_kept:
            return game(image) + " is not kept: " + entry_path(other.file, other.entry) + " (" + game(other) +
                   ") is kept for its title";
        case collection::leftover::unused:
        case collection::leftover::none:
            break;
    }
    return "no list names it";
}

class renamer {
   public:
    renamer(const parsed_options& options, const dat::dat_list& dats, const collection::game_titles& titles,
            std::ostream& out, std::ostream& err, progress_line& progress)
        : options_(options),
          dats_(dats),
          titles_(titles),
          out_(out),
          err_(err),
          progress_(progress),
          apply_(options.has(apply_option)),
          roots_(roots_of(options.operands)),
          reach_(reach_of(options, roots_)),
          emptied_(given_folders(options.operands)) {}

    // The folders the run writes in, to lock for as long as it runs.
    std::vector<std::string> locked_folders() const {
        std::vector<std::string> folders;
        for (const run_root& root : roots_) folders.push_back(root.absolute);
        return folders;
    }

    // The whole run is judged and planned before anything moves: the copy kept of each ROM and the
    // version kept of each title first, with the saved games they claim, then the leftovers. With
    // --apply the plan is journaled whole, then carried out; in a dry run it is printed.
    void take(const std::vector<read_image>& images) {
        // The image that a cut-off run wrote without its header is the old file's to finish, not
        // a copy of it: it stands aside while the old file is judged.
        const std::set<std::string> written_before = left_by_header_removal(images);
        std::vector<collection::placed_image> placed;
        std::vector<std::size_t> judged;
        for (std::size_t i = 0; i < images.size(); ++i) {
            if (written_before.count(images[i].file)) continue;
            placed.push_back(placed_of(images[i]));
            judged.push_back(i);
        }
        const std::vector<collection::image_fate> fates = collection::fates_of(placed, titles_);
        for (std::size_t j = 0; j < judged.size(); ++j)
            if (fates[j].kind == collection::leftover::none) claim_save(images[judged[j]]);
        for (std::size_t j = 0; j < judged.size(); ++j)
            if (fates[j].kind == collection::leftover::none) give_listed_name(images[judged[j]]);
        for (std::size_t j = 0; j < judged.size(); ++j) {
            if (fates[j].kind == collection::leftover::none) continue;
            const read_image& image = images[judged[j]];
            collection::image_fate fate = fates[j];
            fate.instead = judged[fate.instead];
            set_aside(image, leftover_reason(fate, image, images, dats_));
        }
        if (apply_) carry_out_plan();
    }

    // A file that cannot be read or renamed is trouble; a renaming refused leaves the run failed.
    void told(const std::string& path, const std::string& reason, int status) {
        progress_.clear();
        report_file(err_, path, reason);
        outcome_ = std::max(outcome_, status);
    }

    void not_all_read() { outcome_ = std::max(outcome_, trouble); }

    // What the journals of a run cut off still list, made (or in a dry run printed) before anything
    // is judged; a journal that lists a move out of the folders this run was given, through a
    // link, or that cannot be finished, is told and stops the run with nothing more moved.
    enum class cut_off { none, finished, stopped };
    cut_off finish_cut_off(const std::set<std::string>& folders_read) {
        if (stray_journal(folders_read)) return cut_off::stopped;
        cut_off result = cut_off::none;
        for (const run_root& root : roots_) {
            const collection::journal_moves journal = collection::read_journal(root.given);
            const std::string path = collection::journal_path(root.given);
            if (apply_) platform::remove_abandoned_temporaries(path);
            if (!journal.status) {
                told(path, journal.status.reason(), trouble);
                return cut_off::stopped;
            }
            if (journal.moves.empty()) continue;
            std::vector<resolved_move> moves;
            for (const collection::journal_move& move : journal.moves) {
                std::optional<resolved_move> resolved = resolve(root, move);
                if (!resolved) return cut_off::stopped;
                moves.push_back(std::move(*resolved));
            }
            if (!finish_moves(root, moves)) return cut_off::stopped;
            result = cut_off::finished;
        }
        return result;
    }

    int finish() {
        progress_.clear();
        if (!apply_) remove_emptied_folders();
        const std::string counts = std::to_string(renamed_) + ", " + (apply_ ? "set aside " : "would set aside ") +
                                   std::to_string(set_aside_) + ", refused " + std::to_string(refused_) + "\n";
        err_ << (apply_ ? "renamed " : "dry run: would rename ") << counts;
        return outcome_;
    }

   private:
    // Removes the folders the moves emptied, or in a dry run tells it would; with --apply before
    // the journal goes, so that a run cut off before it is finished by the next here too.
    void remove_emptied_folders() {
        emptied_.remove_each([this](const std::string& folder) {
            if (!apply_) {
                err_ << "yakrotool: " << messages::escaped(folder) << ": would be left empty; would be removed\n";
                return true;
            }
            if (const platform::Status removed = platform::remove_empty_directory(folder); !removed) {
                told(folder, "left empty, but not removed: " + removed.reason(), trouble);
                return false;
            }
            err_ << "yakrotool: " << messages::escaped(folder) << ": left empty; removed\n";
            return true;
        });
    }

    // A folder the run was given (or the folder of a file given): the journal's place, and the
    // root below which the run judges and moves.
    struct run_root {
        std::string given;     // as the command line gave it
        std::string absolute;  // absolute and normal
    };

    struct planned_step {
        std::string file;
        collection::renaming step;
        bool set_aside = false;
        std::size_t root = 0;
    };

    struct resolved_move {
        std::string from, to;  // absolute and normal
        std::string shown_from, shown_to;
    };

    static std::vector<run_root> roots_of(const std::vector<std::string>& operands) {
        std::vector<run_root> roots;
        for (const std::string& operand : operands) {
            const std::string folder = platform::is_existing_directory(operand)
                                           ? platform::without_trailing_separators(operand)
                                           : platform::split_path(operand).directory;
            const std::string absolute = platform::absolute_normal(folder);
            if (std::none_of(roots.begin(), roots.end(), [&](const run_root& r) { return r.absolute == absolute; }))
                roots.push_back({folder, absolute});
        }
        return roots;
    }

    // The folders the command line puts in reach: those given, the folder of --set-aside and the
    // fixed start of an absolute --into.
    static std::vector<std::string> reach_of(const parsed_options& options, const std::vector<run_root>& roots) {
        std::vector<std::string> reach;
        for (const run_root& root : roots) reach.push_back(root.absolute);
        if (options.has(set_aside_option)) reach.push_back(platform::absolute_normal(options.value(set_aside_option)));
        if (options.has(into_option) && options.value(into_option).starts_with('/')) {
            const std::string& pattern = options.value(into_option);
            const std::size_t token = pattern.find('{');
            reach.push_back(platform::absolute_normal(
                token == std::string::npos ? pattern : platform::split_path(pattern.substr(0, token) + "x").directory));
        }
        return reach;
    }

    // The folder of reach that holds path, where one does.
    std::optional<std::string> reach_holding(const std::string& path) const {
        for (const std::string& folder : reach_)
            if (platform::lies_below(path, folder)) return folder;
        return std::nullopt;
    }

    // A journal found in a folder read that is none of those given: not this run's to finish.
    bool stray_journal(const std::set<std::string>& folders_read) {
        for (const std::string& folder : folders_read) {
            const std::string absolute = platform::absolute_normal(folder);
            if (std::any_of(roots_.begin(), roots_.end(), [&](const run_root& r) { return r.absolute == absolute; }))
                continue;
            struct stat info {};
            if (::lstat(collection::journal_path(folder).c_str(), &info) != 0) continue;
            told(collection::journal_path(folder),
                 "a journal in a folder this run was not given, which it does not finish: left as it is, and "
                 "nothing renamed (give the folder it was written for, or remove it)",
                 trouble);
            return true;
        }
        return false;
    }

    // A journal's move as paths, where it lies in reach: its file below the journal's folder, its
    // target below a folder the command line gave, neither through a link; told and nothing where
    // it does not.
    std::optional<resolved_move> resolve(const run_root& root, const collection::journal_move& move) {
        const std::string from = platform::absolute_normal(root.absolute + "/" + move.from);
        const std::string to = platform::absolute_normal(root.absolute + "/" + move.to);
        const std::optional<std::string> target_reach = reach_holding(to);
        const std::string journal = collection::journal_path(root.given);
        if (!platform::lies_below(from, root.absolute) || !target_reach) {
            told(journal,
                 "lists a move out of the folders this run was given (" + move.from + " to " + move.to +
                     "): not this program's record; left as it is, and nothing renamed",
                 trouble);
            return std::nullopt;
        }
        for (const auto& [below, path] :
             {std::pair(root.absolute, platform::split_path(from).directory), std::pair(*target_reach, to)})
            if (const platform::Status real = platform::no_links_below(below, path); !real) {
                told(journal, real.reason() + "; left as it is, and nothing renamed", trouble);
                return std::nullopt;
            }
        const auto shown = [&](const std::string& path, const std::string& relative) {
            return platform::lies_below(path, root.absolute) ? platform::join_path(root.given, relative) : path;
        };
        return resolved_move{from, to, shown(from, platform::relative_to(root.absolute, from)),
                             shown(to, platform::relative_to(root.absolute, to))};
    }

    // Makes the moves still to make, in order, stopping at the first that cannot be made: the
    // journal is then kept, so that no saved game moves beside a file that is not its image.
    bool finish_moves(const run_root& root, const std::vector<resolved_move>& moves) {
        const std::string journal = collection::journal_path(root.given);
        for (const resolved_move& move : moves) {
            const platform::path_parts from = platform::split_path(move.shown_from);
            if (!platform::split_path(move.shown_to).directory.empty() &&
                platform::split_path(move.shown_to).directory != from.directory)
                emptied_.moved_out(from.directory, from.name);
            if (!platform::is_existing_file(move.from)) continue;  // made before the run was cut off
            if (!apply_) {
                print_move(out_, move.shown_from, move.shown_to);
                continue;
            }
            platform::Status made = platform::is_existing_file(move.to) || platform::is_existing_directory(move.to)
                                        ? platform::Status::failure(EEXIST, "another file has that name")
                                        : make_folders(platform::split_path(move.to).directory);
            if (made) made = collection::move_without_replacing(move.from, move.to);
            if (!made) {
                told(move.shown_from,
                     "a renaming cut off cannot be finished: not moved to " + move.shown_to + ": " + made.reason() +
                         "; its journal " + journal + " is kept, and nothing more renamed",
                     trouble);
                return false;
            }
            print_move(out_, move.shown_from, move.shown_to);
        }
        if (!apply_) return true;
        remove_emptied_folders();
        if (const platform::Status removed = collection::remove_journal(root.given); !removed) {
            told(journal, removed.reason(), trouble);
            return false;
        }
        return true;
    }

    platform::Status make_folders(const std::string& folder) {
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        return error ? platform::Status::from_errno(error.value()) : platform::Status::success();
    }

    collection::placed_image placed_of(const read_image& image) {
        const platform::path_parts parts = platform::split_path(image.file);
        collection::placed_image placed{parts.directory, image.match.rom};
        if (image.entry || !image.match.rom) return placed;
        placed.has_save = !platform::find_entry(parts.directory, loadermod::saved_game_name(parts.name),
                                                platform::search_for::files, names_)
                               .empty();
        placed.has_companions = !collection::companions_of(parts.directory, parts.name, parts.name, names_).empty();
        placed.named_as_listed = collection::named_as_listed(image.file, image.entry, dats_.name_of(*image.match.rom));
        return placed;
    }

    // The saved game a kept image has stays with it: a leftover that shares it goes without it.
    void claim_save(const read_image& image) {
        if (image.entry) return;
        const platform::path_parts parts = platform::split_path(image.file);
        const std::string save = platform::find_entry(parts.directory, loadermod::saved_game_name(parts.name),
                                                      platform::search_for::files, names_);
        if (!save.empty()) claimed_saves_.insert(platform::join_path(parts.directory, save));
    }

    // The images that an unfinished removal of a copier header wrote under their list's name: each
    // is the image of another file read, which has its header still and is to lose it.
    std::set<std::string> left_by_header_removal(const std::vector<read_image>& images) const {
        std::set<std::string> written;
        if (!options_.has(remove_headers_option)) return written;
        std::unordered_map<std::string, const read_image*> by_path;
        for (const read_image& image : images)
            if (!image.entry) by_path.emplace(image.file, &image);
        for (const read_image& image : images) {
            if (image.entry || !collection::keeps_extra_header(image.match, image.image)) continue;
            const std::string name(collection::listed_base_name(dats_.name_of(*image.match.rom)));
            std::string folder = into_folder(image, name);
            if (folder.empty()) folder = platform::split_path(image.file).directory;
            const auto made = by_path.find(platform::join_path(folder, name));
            if (made != by_path.end() && made->second != &image &&
                made->second->image.digests.sha1 == image.image.digests.sha1)
                written.insert(made->first);
        }
        return written;
    }

    void refused(const std::string& path, const std::string& reason, int status = failed) {
        ++refused_;
        told(path, reason, status);
    }

    // The folder an image goes into under --into, or empty where it stays in its own.
    std::string into_folder(const read_image& image, const std::string& new_name) const {
        if (!options_.has(into_option)) return {};
        const std::string& operand = options_.operands[image.operand];
        const std::string base =
            platform::is_existing_directory(operand) ? operand : platform::split_path(operand).directory;
        const dat::dat_rom& rom = *image.match.rom;
        const std::string folder = collection::expanded_folder(
            options_.value(into_option),
            {titles_.rules().one_per_title ? dats_.game(titles_.title_game(rom.game)) : std::string_view(new_name),
             titles_.first_region(rom.game), dats_.lists()[dats_.list_of(rom)].name});
        const std::string target = folder.starts_with('/') ? folder : platform::join_path(base, folder);
        return same_directory(target, platform::split_path(image.file).directory) ? std::string() : target;
    }

    // DIR of --set-aside, with the image's folder below the path it came from.
    std::string aside_folder(const read_image& image) const {
        const std::string& operand = options_.operands[image.operand];
        std::string folder = platform::split_path(image.file).directory;
        if (platform::is_existing_directory(operand) && folder.starts_with(operand))
            folder.erase(0, operand.size());
        else
            folder.clear();
        const auto below = folder.find_first_not_of('/');
        const std::string aside = platform::without_trailing_separators(options_.value(set_aside_option));
        return below == std::string::npos ? aside : platform::join_path(aside, folder.substr(below));
    }

    void give_listed_name(const read_image& read) {
        const auto& [file, entry, image, match, operand] = read;
        const std::string listed(dats_.name_of(*match.rom));
        const bool extra_header = collection::keeps_extra_header(match, image);
        const bool remove_header = extra_header && options_.has(remove_headers_option);
        const bool keep_header = extra_header && options_.has(keep_headers_option);
        const std::string new_name = keep_header ? collection::headered_name(listed) : listed;
        if (entry) {
            if (collection::named_as_listed(file, entry, listed)) return;
            return refused(entry_path(file, *entry),
                           "inside an archive, left as it is (the list names it " + listed + ")");
        }
        const std::string target = into_folder(read, std::string(collection::listed_base_name(new_name)));
        if (target.empty() && collection::named_as_listed(file, entry, new_name) && !remove_header) return;
        collection::planned_renaming plan = collection::plan_renaming(
            file, new_name, names_, taken_, remove_header ? std::optional(image.digests.sha1) : std::nullopt, target);
        if (!plan.step) return refused(file, plan.refusal);
        if (extra_header && !remove_header && !keep_header)
            return refused(file, "not renamed to " + plan.step->to +
                                     ": it keeps a copier header that the list's image has not; --remove-headers "
                                     "writes the image without it");
        if (carry_out(file, *plan.step, false)) ++renamed_;
    }

    void set_aside(const read_image& read, const std::string& reason) {
        const std::string path = entry_path(read.file, read.entry);
        if (!options_.has(set_aside_option) || read.entry) {
            progress_.clear();
            report_file(err_, path, reason + "; left as it is");
            return;
        }
        const std::string name = platform::split_path(read.file).name;
        collection::planned_renaming plan =
            collection::plan_renaming(read.file, name, names_, taken_, std::nullopt, aside_folder(read));
        if (!plan.step) return refused(read.file, reason + "; not set aside: " + plan.refusal);
        if (carry_out(read.file, *plan.step, true)) ++set_aside_;
    }

    // Takes the step into the plan: its names are the run's from now on. A dry run prints it; with
    // --apply it is carried out once the whole plan is journaled. An image that is a link stays
    // where it is, so that it still leads to its file. Whether it was taken.
    bool carry_out(const std::string& file, const collection::renaming& planned, bool set_aside) {
        collection::renaming step = planned;
        const bool moves = !step.target_directory.empty() && !same_directory(step.target_directory, step.directory);
        struct stat link {};
        if (moves && ::lstat(file.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
            refused(file, "is a link: left where it is, so that it still leads to its file");
            return false;
        }
        if (set_aside && !step.save_from.empty() && claimed_saves_.count(step.from_path(step.save_from))) {
            step.save_from.clear();
            step.save_to.clear();
        }
        taken_.insert(step.to_path(step.to));
        if (!step.save_from.empty()) taken_.insert(step.to_path(step.save_to));
        for (const auto& companion : step.companions) taken_.insert(step.to_path(companion.second));
        if (!apply_) {
            note_moved_out(step);
            print_renaming(out_, step);
            return true;
        }
        planned_.push_back({file, std::move(step), set_aside, 0});
        return false;
    }

    // The plan, journaled whole in each folder given, then carried out step by step; a journal is
    // kept for the steps that left a file apart from its image, and removed otherwise.
    void carry_out_plan() {
        for (const planned_step& planned : planned_)
            if (const platform::Status real = links_on_the_way(planned.step); !real) {
                told(planned.file, real.reason() + "; nothing renamed", trouble);
                planned_.clear();
                return;
            }
        std::vector<std::vector<collection::journal_move>> journals(roots_.size());
        for (planned_step& planned : planned_) {
            planned.root = root_of_file(planned.file);
            for (const collection::journal_move& move : journal_moves_of(planned))
                journals[planned.root].push_back(move);
        }
        for (std::size_t root = 0; root < roots_.size(); ++root) {
            if (journals[root].empty()) continue;
            if (const platform::Status written = collection::write_journal(roots_[root].given, journals[root]);
                !written) {
                told(collection::journal_path(roots_[root].given), written.reason() + "; nothing renamed", trouble);
                return;
            }
        }
        std::vector<std::vector<collection::journal_move>> left(roots_.size());
        for (const planned_step& planned : planned_) {
            if (step_done(planned)) continue;
            for (const collection::journal_move& move : journal_moves_of(planned)) left[planned.root].push_back(move);
        }
        remove_emptied_folders();
        for (std::size_t root = 0; root < roots_.size(); ++root) {
            if (journals[root].empty()) continue;
            const std::string journal = collection::journal_path(roots_[root].given);
            const platform::Status settled = left[root].empty()
                                                 ? collection::remove_journal(roots_[root].given)
                                                 : collection::write_journal(roots_[root].given, left[root]);
            if (!settled) told(journal, settled.reason(), trouble);
            if (!left[root].empty())
                told(journal, "kept: a file stands apart from its image, which the next run puts together", trouble);
        }
    }

    std::size_t root_of_file(const std::string& file) const {
        const std::string absolute = platform::absolute_normal(file);
        for (std::size_t i = 0; i < roots_.size(); ++i)
            if (platform::lies_below(absolute, roots_[i].absolute)) return i;
        return 0;
    }

    // The moves of a step as its root's journal holds them; none for the writing of an image
    // without its copier header, which a later run finishes by itself.
    std::vector<collection::journal_move> journal_moves_of(const planned_step& planned) const {
        const collection::renaming& step = planned.step;
        if (step.headerless_sha1) return {};
        const std::string& root = roots_[planned.root].absolute;
        const auto relative = [&](const std::string& path) {
            return platform::relative_to(root, platform::absolute_normal(path));
        };
        std::vector<collection::journal_move> moves{
            {relative(step.from_path(step.from)), relative(step.to_path(step.to))}};
        if (!step.save_from.empty())
            moves.push_back({relative(step.from_path(step.save_from)), relative(step.to_path(step.save_to))});
        for (const auto& [from, to] : step.companions)
            moves.push_back({relative(step.from_path(from)), relative(step.to_path(to))});
        return moves;
    }

    // Every folder on a step's way below the folder of reach that holds it is a real folder, no
    // link; so is a folder set aside below a folder given.
    platform::Status links_on_the_way(const collection::renaming& step) const {
        const std::string target = platform::absolute_normal(step.target());
        const std::optional<std::string> below = reach_holding(target + "/x");
        if (!below) return platform::Status::invalid(step.target() + " lies outside the folders this run was given");
        if (platform::Status real = platform::no_links_below(*below, target); !real) return real;
        for (const std::string& folder : reach_)
            if (folder != *below && platform::lies_below(folder, *below))
                if (platform::Status real = platform::no_links_below(*below, folder); !real) return real;
        return platform::Status::success();
    }

    // Carries out one step of the plan; whether it is whole (made, or undone with nothing apart).
    bool step_done(const planned_step& planned) {
        const collection::renaming& step = planned.step;
        if (const platform::Status real = links_on_the_way(step); !real) {
            refused(planned.file, real.reason(), trouble);
            return true;
        }
        if (!step.target_directory.empty())
            if (const platform::Status made = make_folders(step.target_directory); !made) {
                refused(step.target_directory, "could not be made: " + made.reason(), trouble);
                return true;
            }
        const collection::renaming_outcome applied = collection::apply_renaming(step);
        for (const auto& [path, reason] : applied.stranded) told(path, reason, trouble);
        if (!applied.status) {
            refused(planned.file, applied.status.reason(), trouble);
            return applied.stranded.empty();
        }
        note_moved_out(step);
        print_renaming(out_, step);
        if (planned.set_aside)
            ++set_aside_;
        else
            ++renamed_;
        return true;
    }

    // What a move into another folder takes out of the image's folder.
    void note_moved_out(const collection::renaming& step) {
        if (step.target_directory.empty() || same_directory(step.target_directory, step.directory)) return;
        emptied_.moved_out(step.directory, step.from);
        if (!step.save_from.empty()) emptied_.moved_out(step.directory, step.save_from);
        for (const auto& companion : step.companions) emptied_.moved_out(step.directory, companion.first);
    }

    static std::set<std::string> given_folders(const std::vector<std::string>& operands) {
        std::set<std::string> folders;
        for (const std::string& operand : operands)
            if (platform::is_existing_directory(operand)) folders.insert(operand);
        return folders;
    }

    const parsed_options& options_;
    const dat::dat_list& dats_;
    const collection::game_titles& titles_;
    std::ostream &out_, &err_;
    progress_line& progress_;
    const bool apply_;
    const std::vector<run_root> roots_;
    const std::vector<std::string> reach_;
    int outcome_ = done;
    std::size_t renamed_ = 0, set_aside_ = 0, refused_ = 0;
    platform::caseless_index names_;
    std::set<std::string> taken_;          // the names the plan has given already
    std::set<std::string> claimed_saves_;  // the saved games of the images kept
    std::vector<planned_step> planned_;    // with --apply, the plan to carry out
    collection::emptied_folders emptied_;
};

// The folders that the run reads: those given, and those of every file found.
std::set<std::string> folders_of(const std::vector<std::string>& operands, const collection::folder_files& found) {
    std::set<std::string> folders;
    for (const std::string& operand : operands)
        if (platform::is_existing_directory(operand)) folders.insert(operand);
    for (const std::vector<std::string>* files : {&found.files, &found.saves, &found.not_images})
        for (const std::string& file : *files) folders.insert(platform::split_path(file).directory);
    return folders;
}

// The rename command's own usage errors.
std::optional<std::string> usage_problem(const parsed_options& options) {
    if (!options.has(dat_option)) return "rename needs --dat";
    if (collection::has_empty_list(options.values(dat_option))) return "--dat needs a FILE";
    if (options.operands.empty()) return "rename needs a DIR";
    if (options.has(remove_headers_option) && options.has(keep_headers_option))
        return "--remove-headers and --keep-headers exclude each other";
    if (options.has(set_aside_option) && options.value(set_aside_option).empty()) return "--set-aside needs a DIR";
    if (options.has(into_option))
        if (const platform::Status pattern = collection::check_folder_pattern(options.value(into_option)); !pattern)
            return "--into: " + pattern.reason();
    return std::nullopt;
}

// The files found outside the folder set aside, which is not read again so that a second run
// moves nothing more, each with the path given that it came from.
struct files_to_read {
    std::vector<std::string> files;
    std::unordered_map<std::string, std::size_t> operand_of;
};

files_to_read outside(const collection::folder_files& found, const std::filesystem::path& aside) {
    files_to_read read;
    for (std::size_t i = 0; i < found.files.size(); ++i) {
        if (!aside.empty() && lies_in(found.files[i], aside)) continue;
        read.files.push_back(found.files[i]);
        read.operand_of.emplace(found.files[i], found.operands[i]);
    }
    return read;
}

int rename_images(const parsed_options& options, std::ostream& out, std::ostream& err, const run_setting& setting) {
    if (const auto problem = usage_problem(options)) return usage_error(err, "rename", *problem);
    collection::title_rules rules;
    if (const platform::Status given = title_rules_of(options, rules); !given)
        return usage_error(err, "rename", given.reason());
    collection::clone_list clones;
    if (!read_clone_list(options, clones, rules, err)) return trouble;
    std::error_code no_folder;
    const std::filesystem::path aside =
        options.has(set_aside_option)
            ? std::filesystem::weakly_canonical(platform::without_trailing_separators(options.value(set_aside_option)),
                                                no_folder)
            : std::filesystem::path();
    for (const std::string& operand : options.operands)
        if (!aside.empty() && lies_in(operand, aside))
            return usage_error(
                err, "rename",
                "--set-aside " + options.value(set_aside_option) + " holds " + operand + ", which is to be read");
    dat::dat_list dats;
    if (report_failure(err, collection::load_dats(options.values(dat_option), dats, setting.own_process)))
        return trouble;
    const collection::game_titles titles(dats, std::move(rules));
    const bool all = options.has(all_option);
    progress_line progress(err, shows_progress(setting), "Checking");
    renamer renaming(options, dats, titles, out, err, progress);
    // One run at a time writes in a folder, and the whole of it.
    platform::directory_locks locks;
    if (options.has(apply_option))
        if (const platform::Status locked = locks.lock(renaming.locked_folders()); !locked) {
            report_failure(err, locked);
            return trouble;
        }
    collection::folder_files found = files_of(options.operands, all, options.has(recursive_option), err);
    // A run cut off is finished first, and the folders read again as it left them.
    switch (renaming.finish_cut_off(folders_of(options.operands, found))) {
        case renamer::cut_off::stopped:
            return renaming.finish();
        case renamer::cut_off::finished:
            found = collection::files_of(options.operands, all, options.has(recursive_option));
            break;
        case renamer::cut_off::none:
            break;
    }
    if (!found.all_read) renaming.not_all_read();
    const files_to_read read = outside(found, aside);
    std::vector<read_image> images;
    collection::read_in_order(
        read.files, all, loadermod::four_probes(), setting.own_process,
        [&](std::size_t shown, std::size_t total) { progress.update(shown, total); },
        [&](const std::string& file, const collection::verify_finding& finding) {
            const auto& [entry, image] = finding;
            if (!image.status) return renaming.told(entry_path(file, entry), image.status.reason(), trouble);
            images.push_back({file, entry, image, collection::find_match(dats, image), read.operand_of.at(file)});
        });
    renaming.take(images);
    return renaming.finish();
}

}  // namespace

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
            rename_images};
}

}  // namespace tool
