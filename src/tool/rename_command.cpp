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
#include "platform/directory_tree.h"
#include "platform/path.h"
#include "platform/temporary_file.h"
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
          emptied_(given_folders(options.operands)) {}

    void take(const std::vector<read_image>& images) {
        // The image that a cut-off run wrote without its header is the old file's to finish, not
        // a copy of it: it stands aside while the old file is judged.
        const std::set<std::string> written_before = left_by_header_removal(images);
        std::vector<collection::placed_image> placed;
        std::vector<std::size_t> judged;
        for (std::size_t i = 0; i < images.size(); ++i) {
            if (written_before.count(images[i].file)) continue;
            placed.push_back({platform::split_path(images[i].file).directory, images[i].match.rom});
            judged.push_back(i);
        }
        const std::vector<collection::image_fate> fates = collection::fates_of(placed, titles_);
        for (std::size_t j = 0; j < judged.size(); ++j) {
            const read_image& image = images[judged[j]];
            if (fates[j].kind == collection::leftover::none) {
                give_listed_name(image);
            } else {
                collection::image_fate fate = fates[j];
                fate.instead = judged[fate.instead];
                set_aside(image, leftover_reason(fate, image, images, dats_));
            }
        }
    }

    // A file that cannot be read or renamed is trouble; a renaming refused leaves the run failed.
    void told(const std::string& path, const std::string& reason, int status) {
        progress_.clear();
        report_file(err_, path, reason);
        outcome_ = std::max(outcome_, status);
    }

    void not_all_read() { outcome_ = std::max(outcome_, trouble); }

    // The moves that a run cut off left listed in the journals of these directories: made, or in a
    // dry run printed as what would be made. Whether any file moved.
    bool finish_cut_off(const std::set<std::string>& directories) {
        bool moved = false;
        for (const std::string& directory : directories) {
            const collection::journal_moves journal = collection::read_journal(directory);
            const std::string path = collection::journal_path(directory);
            if (apply_) platform::remove_abandoned_temporaries(path);
            if (!journal.status) {
                told(path, journal.status.reason(), trouble);
                continue;
            }
            if (journal.moves.empty()) continue;
            bool finished = true;
            for (const auto& [from, to] : journal.moves) {
                if (!platform::is_existing_file(from)) continue;  // moved before the run was cut off
                if (apply_) {
                    std::error_code error;
                    std::filesystem::create_directories(platform::split_path(to).directory, error);
                    const platform::Status made = error ? platform::Status::from_errno(error.value())
                                                        : collection::move_without_replacing(from, to);
                    if (!made) {
                        told(from, "a renaming cut off cannot be finished: not moved to " + to + ": " + made.reason(),
                             trouble);
                        finished = false;
                        continue;
                    }
                    moved = true;
                }
                print_move(out_, from, to);
            }
            if (apply_ && finished)
                if (const platform::Status removed = collection::remove_journal(directory); !removed)
                    told(path, removed.reason(), trouble);
        }
        return moved;
    }

    int finish() {
        progress_.clear();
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
        const std::string counts = std::to_string(renamed_) + ", " + (apply_ ? "set aside " : "would set aside ") +
                                   std::to_string(set_aside_) + ", refused " + std::to_string(refused_) + "\n";
        err_ << (apply_ ? "renamed " : "dry run: would rename ") << counts;
        return outcome_;
    }

   private:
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
        if (carry_out(file, *plan.step)) ++renamed_;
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
        if (carry_out(read.file, *plan.step)) ++set_aside_;
    }

    // Renames or moves the image with its followers, or in a dry run takes their names; whether
    // it was done.
    bool carry_out(const std::string& file, const collection::renaming& step) {
        if (apply_) {
            std::error_code error;
            if (!step.target_directory.empty()) std::filesystem::create_directories(step.target_directory, error);
            if (error) {
                refused(step.target_directory, "could not be made: " + error.message(), trouble);
                return false;
            }
            const bool journal = collection::needs_journal(step);
            if (const platform::Status written =
                    journal ? collection::write_journal(step) : platform::Status::success();
                !written) {
                refused(collection::journal_path(step.directory), written.reason(), trouble);
                return false;
            }
            const collection::renaming_outcome applied = collection::apply_renaming(step);
            if (const platform::Status removed =
                    journal ? collection::remove_journal(step.directory) : platform::Status::success();
                !removed)
                told(collection::journal_path(step.directory), removed.reason(), trouble);
            for (const auto& [path, reason] : applied.stranded) told(path, reason, trouble);
            if (!applied.status) {
                refused(file, applied.status.reason(), trouble);
                return false;
            }
            note_moved_out(step);
        } else {
            note_moved_out(step);
            taken_.insert(step.to_path(step.to));
            if (!step.save_to.empty()) taken_.insert(step.to_path(step.save_to));
            for (const auto& companion : step.companions) taken_.insert(step.to_path(companion.second));
        }
        print_renaming(out_, step);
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
    int outcome_ = done;
    std::size_t renamed_ = 0, set_aside_ = 0, refused_ = 0;
    platform::caseless_index names_;
    std::set<std::string> taken_;  // the names a dry run has given already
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
    collection::folder_files found = files_of(options.operands, all, options.has(recursive_option), err);
    // A run cut off is finished first, and the folders read again as it left them.
    if (renaming.finish_cut_off(folders_of(options.operands, found)))
        found = collection::files_of(options.operands, all, options.has(recursive_option));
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
            "NAME-N.pcm) and patches (NAME.ips, NAME.bps); when one cannot follow, all go back.\n"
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
            "Last, one line on standard error: \"dry run: would rename N, would set aside M, refused K\",\n"
            "or with --apply \"renamed N, set aside M, refused K\".\n"
            "Exit status 0 when nothing was left undone, 1 when a renaming was refused, 2 on trouble:\n"
            "wrong usage, or a file or list that could not be read, or a file that could not be renamed.\n",
            rename_images};
}

}  // namespace tool
