/*
 * Checks images against their checksums and the dump lists, and tells each finding as text or JSON
 * records. usage_problem runs first, then verify_images: it loads the lists, gathers the files,
 * refuses bad output paths, and only then lets report::verify_run read images. The run calls back
 * into the listener made by printed_run, which prints, while the tally and the report gather what
 * the end needs: the missing games, the fixdat, the CSV, the summary and the exit status. The one
 * dat_list is handed to the titles, the tally, the report and the printing functions alike.
 */
#include <array>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "archive/archive_limits.h"
#include "collection/dat_matching.h"
#include "collection/folder_files.h"
#include "collection/missing_games.h"
#include "collection/verify_tally.h"
#include "dat/dat_file.h"
#include "messages/escaped.h"
#include "messages/json.h"
#include "platform/atomic_file.h"
#include "platform/output_file.h"
#include "report/collection_report.h"
#include "report/verify_run.h"
#include "tool/command_line_names.h"
#include "tool/commands.h"
#include "tool/shared_options.h"
#include "tool/title_options.h"
#include "tool/tool_output.h"

namespace tool {
namespace {

// In these declarations a 0 for the letter leaves the long name alone, and a word such as FILE
// marks an option that takes a value, where nullptr marks a plain switch.
const command_option missing_option{"missing", 'm', nullptr,
                                    "after the images, each ROM of the DAT games that no image is"};
const command_option fixdat_option{"fixdat", 0, "FILE",
                                   "write the DAT games that no image is to FILE, as a Logiqx XML list"};
const command_option report_option{"report", 0, "FILE",
                                   "write a CSV row for each ROM of the lists and each file read to FILE"};
// Matters to text output only: with --json such files are recorded whether it is given or not.
const command_option verbose_option{"verbose", 'v', nullptr, "name each file of a DIR that is no image"};
const command_option all_option{"all", 'a', nullptr, "every regular file of a DIR and every file entry of an archive"};
// Consulted in outputs_allowed alone, through check_output, before the run; the later writing
// replaces the file without asking again.
const command_option force_option{"force", 'f', nullptr, "replace an existing file of --fixdat or --report"};
const command_option detect_option{"detect", 0, nullptr,
                                   "judge the checksum by the header that scoring finds (see info)"};

// match.rom is the ROM of the list that names the image, or null when none does; match.roms holds
// the ROMs matched across the lists, and is printed with --json alone.
void print_verified(std::ostream& out, const report::verified_image& read, const dat::dat_list& dats, bool json) {
    const auto& [file, entry, image, match, named] = read;
    const char* image_class = collection::image_class(image, match.rom);
    const std::optional<std::string_view> game =
        match.rom ? std::optional<std::string_view>(dats.game_of(*match.rom)) : std::nullopt;
    if (!json) {
        out << image_class << '\t' << messages::escaped(entry_path(file, entry)) << '\t'
            << (game ? messages::escaped(*game) : "-") << '\n';
        return;
    }
    // Each matched ROM adds a record of its own, so that JSON shows all the matches where the text
    // line gives one game.
    std::vector<messages::json_record> lists;
    for (const dat::dat_rom* rom : match.roms)
        lists.push_back(messages::json_record{}
                            .text("list", dats.lists()[dats.list_of(*rom)].name)
                            .text("game", dats.game_of(*rom))
                            .text("rom", dats.name_of(*rom)));
    // size counts the image alone and filesize adds the copier header back: an image of 524288
    // bytes in a file with a 512-byte header gives 524288 and 524800. named has three values: null
    // when no list names the image, as there is then no name to compare, else true or false.
    out << messages::json_record{}
               .name("file", file)
               .name_or_null("entry", entry)
               .text("class", image_class)
               .number("size", image.size)
               .number("filesize", image.size + (image.copierheader ? digest::copier_header_size : 0))
               .text("crc32", image.digests.crc32)
               .text("sha1", image.digests.sha1)
               .boolean("copierheader", image.copierheader)
               .text("checksum", collection::checksum_namings[collection::checksum_index(image.checksum)].word)
               .text_or_null("dat", game)
               .text_or_null("datname", match.rom ? std::optional(dats.name_of(*match.rom)) : std::nullopt)
               .text_or_null("matched", match.matched
                                            ? std::optional<std::string_view>(collection::part_word(*match.matched))
                                            : std::nullopt)
               .json("named", match.rom ? (named ? "true" : "false") : "null")
               .json("lists", messages::json_list(lists))
               .line();
}

// A saved game that no image claims, or whose size is not its image's save RAM.
void print_save(std::ostream& out, const collection::save_finding& save, bool json) {
    // What is not orphaned is printed as a size that differs, so a further state would need a
    // branch of its own. An orphan has no image, hence no save RAM size to give beside its path.
    const bool orphaned = save.state == collection::save_state::orphaned;
    if (json && orphaned)
        out << messages::json_record{}.name("orphanedsave", save.path).line();
    else if (json)
        out << messages::json_record{}
                   .name("savesizediffers", save.path)
                   .number("size", save.size)
                   .number("sramsize", save.sram_size)
                   .line();
    else if (orphaned)
        out << "orphaned save\t" << messages::escaped(save.path) << '\n';
    else
        out << "save size differs\t" << messages::escaped(save.path) << '\t' << save.size << '\t' << save.sram_size
            << '\n';
}

// One line (or record) of the missing report: a ROM of a game no image matched, or the game alone
// where it lists no ROM.
void print_missing(std::ostream& out, const dat::dat_list& dats, std::size_t game, const dat::dat_rom* rom, bool json) {
    const std::string& list = dats.lists()[rom ? dats.list_of(*rom) : dats.list_of_game(game)].name;
    if (json) {
        messages::json_record record;
        record.text("missing", dats.game(game)).text("list", list);
        // A game without ROMs gives a record of missing and list alone, the other keys left out; a
        // ROM whose checksum the list lacks keeps the key, with null.
        if (rom)
            record.text("rom", dats.name_of(*rom))
                .number("size", rom->size)
                .text_or_null("crc32", dat::crc32_text(*rom))
                .text_or_null("sha1", dat::sha1_text(*rom));
        out << record.line();
        return;
    }
    out << "missing\t" << messages::escaped(list) << '\t' << messages::escaped(dats.game(game));
    // Three fields for a game without ROMs, seven with one; a checksum the list does not give is
    // printed as - so that the columns keep their places.
    if (rom)
        out << '\t' << messages::escaped(dats.name_of(*rom)) << '\t' << rom->size << '\t'
            << dat::crc32_text(*rom).value_or("-") << '\t' << dat::sha1_text(*rom).value_or("-");
    out << '\n';
}

// Every game of the lists that no image is, each ROM of it on a line, in the lists' order; games of
// one name stay apart.
void print_missing_games(std::ostream& out, const dat::dat_list& dats, const std::vector<bool>& wanted, bool json) {
    collection::for_each_missing_game(dats, wanted, [&](std::size_t game, std::span<const dat::dat_rom> roms) {
        // A null ROM makes print_missing write the game by itself; without this line a game that
        // lists no ROM would drop out of the output, as the loop below has nothing to run over.
        if (roms.empty()) print_missing(out, dats, game, nullptr, json);
        for (const dat::dat_rom& rom : roms) print_missing(out, dats, game, &rom, json);
    });
}

// The fixdat and the report are refused before any image is read where they would replace an
// input, each other, or an existing file without --force.
bool outputs_allowed(const parsed_options& options, const std::vector<const std::vector<std::string>*>& inputs,
                     std::ostream& err) {
    // check_output sees one output at a time, so two options that name one file have to be caught
    // here; otherwise the report, written second, would replace the fixdat.
    if (options.has(fixdat_option) && options.has(report_option) &&
        platform::same_output(options.value(fixdat_option), options.value(report_option))) {
        report_file(err, options.value(report_option), "--fixdat and --report name the same file");
        return false;
    }
    for (const command_option* output : {&fixdat_option, &report_option}) {
        if (!options.has(*output)) continue;
        const std::string& path = options.value(*output);
        if (const platform::Status allowed = platform::check_output(path, inputs, options.has(force_option));
            !allowed) {
            report_file(err, path, allowed.reason());
            return false;
        }
    }
    return true;
}

// The verify command's own usage errors.
std::optional<std::string> usage_problem(const parsed_options& options) {
    // The first problem found is the one told. This happens before verify_images opens a list or
    // an image, and options.value is asked only once has has said that the option is there.
    if (options.operands.empty()) return "verify needs a FILE or DIR";
    if (options.has(missing_option) && !options.has(dat_option)) return "--missing needs --dat";
    if (options.has(fixdat_option) && !options.has(dat_option)) return "--fixdat needs --dat";
    if (options.has(fixdat_option) && options.value(fixdat_option).empty()) return "--fixdat needs a FILE";
    if (options.has(report_option) && options.value(report_option).empty()) return "--report needs a FILE";
    // --dat may be repeated, and one empty name among several is enough to refuse the run.
    if (options.has(dat_option) && collection::has_empty_list(options.values(dat_option))) return "--dat needs a FILE";
    return title_problem(options);
}

// Each finding printed as it comes, the progress line cleared before what goes to err.
report::verify_listener printed_run(std::ostream& out, std::ostream& err, progress_line& progress,
                                    const parsed_options& options, const dat::dat_list& dats) {
    // These two are copied into the callbacks, while out, err, progress and dats are held by
    // reference and so must live as long as the listener is used.
    const bool json = options.has(json_option), verbose = options.has(verbose_option);
    // The callbacks go by position: progress, an image read, a path that failed, a file that is no
    // image, a saved game.
    return {[&progress](std::size_t shown, std::size_t total) { progress.update(shown, total); },
            [&out, &dats, json](const report::verified_image& read) { print_verified(out, read, dats, json); },
            [&err, &progress](const std::string& path, const platform::Status& why) {
                progress.clear();
                report_file(err, path, why.reason());
            },
            [&out, json, verbose](const std::string& other, bool companion) {
                if (json)
                    out << messages::json_record{}.name(companion ? "companion" : "notimage", other).line();
                else if (verbose)
                    out << (companion ? "companion\t" : "not an image\t") << messages::escaped(other) << '\n';
            },
            [&out, json](const collection::save_finding& save) { print_save(out, save, json); }};
}

// The fixdat and the report, each written whole or not at all; whether both were.
bool outputs_written(const parsed_options& options, const dat::dat_list& dats, const std::vector<bool>& wanted,
                     const report::collection_report& report, std::ostream& err) {
    // A failure is noted here and does not end the function, so a fixdat that cannot be written
    // still leaves the report its chance.
    bool written_all = true;
    const auto write = [&](const command_option& option, const std::string& text) {
        const std::string& path = options.value(option);
        if (const platform::Status written = platform::replace_file(path, text); !written) {
            report_file(err, path, written.reason());
            written_all = false;
        }
    };
    if (options.has(fixdat_option)) {
        const collection::fixdat missing = collection::fixdat_of(dats, wanted);
        // What was left out of the list counts as trouble, yet the fixdat is written all the same
        // with the rest; the exit status then tells the caller that it is not complete.
        for (const std::string& left_out : missing.left_out) {
            report_file(err, options.value(fixdat_option), left_out);
            written_all = false;
        }
        write(fixdat_option, missing.xml);
    }
    if (options.has(report_option)) write(report_option, report.csv());
    return written_all;
}

int verify_images(const parsed_options& options, std::ostream& out, std::ostream& err, const run_setting& setting) {
    // Without --dat this is empty, and images are then judged by their internal checksums alone.
    const std::vector<std::string> lists =
        options.has(dat_option) ? options.values(dat_option) : std::vector<std::string>{};
    collection::title_rules rules = title_rules_of(options);
    // Declared before titles, so that it is destroyed after it: with --clone-list, the rules moved
    // into titles carry a pointer to this list.
    collection::clone_list clones;
    if (!read_clone_list(options, clones, rules, err)) return trouble;
    dat::dat_list dats;
    // report_failure is true when loading failed, and has then told the reason.
    if (report_failure(err, collection::load_dats(lists, dats, setting.own_process))) return trouble;
    const collection::game_titles titles(dats, std::move(rules));
    const collection::folder_files found =
        files_of(options.operands, options.has(all_option), options.has(recursive_option), err);
    // The files are gathered first because this check needs them: the lists, the operands and what
    // was found in folders, saved games and non-images too, count as inputs that an output may not
    // replace.
    if (!outputs_allowed(options, {&lists, &options.operands, &found.files, &found.saves, &found.not_images}, err))
        return trouble;
    progress_line progress(err, shows_progress(setting), "Verifying");
    collection::verify_tally tally(dats, titles);
    report::collection_report report(dats, titles);
    const platform::Status read =
        report::verify_run(found, {options.has(all_option), options.has(detect_option), setting.own_process}, dats,
                           tally, report, printed_run(out, err, progress, options, dats));
    // Takes the progress line off before the failure message or the text summary is written to the
    // same stream.
    progress.clear();
    if (report_failure(err, read)) return trouble;
    const bool json = options.has(json_option);
    // One flag per game, set for those still wanted after the run; with --one-per-title that is
    // the kept game of a title of which no game was found. --missing and the fixdat use the same
    // flags, so they name the same games.
    const std::vector<bool> wanted = titles.missing(tally.found_games());
    if (options.has(missing_option)) print_missing_games(out, dats, wanted, json);
    // Written before the summary, but a failure waits until after it: the counts are told even
    // when an output could not be written, and the exit status shows the trouble.
    const bool files_written = outputs_written(options, dats, wanted, report, err);
    // With --json the summary is the last record, so that the output is JSON Lines throughout.
    if (json)
        out << tally.json_summary();
    else
        err << tally.summary();
    // Trouble outranks a bad image: with one bad checksum and one file that could not be read, the
    // status is 2, not 1.
    if (!found.all_read || !tally.all_read() || !files_written) return trouble;
    return tally.all_good() ? done : failed;
}

}  // namespace

command verify_command() {
    // yakrotool checks the options with usage_problem, given last here, before it calls
    // verify_images. help_option has to close the option list, because with_title_options puts its
    // own options in front of the last one.
    return {"verify",
            "check images against their checksums and known-good dump lists",
            "Usage: yakrotool verify [OPTION]... FILE|DIR...\n"
            "Check each image: its CRC32 and SHA-1, its internal checksum, and which game of the dump\n"
            "lists it is. A DIR stands for its games list (the SNES patterns), its .bs and .st images\n"
            "(whose own headers are not judged) and its .zip and .7z\n"
            "archives, whose entries named like images are read as streams (an entry past " +
                std::string(archives::largest_image_words) +
                ", or in\n"
                "a 7z block whose dictionary is larger, is refused). The image is the file without its first\n"
                "512 bytes when its size leaves 512 after whole kilobytes (a copier header).\n",
            with_title_options({dat_option, missing_option, fixdat_option, report_option, force_option, verbose_option,
                                json_option, all_option, recursive_option, detect_option, help_option}),
            "A DAT file is Logiqx XML or clrmamepro text, told apart by what it holds; a .zip or .7z\n"
            "archive stands for the .dat and .xml files inside it. A ROM matches by SHA-1 where the list\n"
            "gives one, else by CRC32 and size; an image with a copier header, in each list, by the whole\n"
            "file as older lists give it, else by the image. The first list that knows the file as it is\n"
            "names the image (else the first that knows its image).\n"
            "Each image is in one class: verified (a DAT names it), else by its internal checksum: checksum\n"
            "ok, bad checksum, or unknown (no checksum to judge by); a file that cannot be read is told on\n"
            "standard error.\n"
            "Text: CLASS<TAB>file[:entry]<TAB>DAT game or -, one line per image (the game of the list that\n"
            "names it); with --missing, missing<TAB>list<TAB>game<TAB>rom<TAB>size<TAB>crc32<TAB>sha1\n"
            "for each ROM of each game no image is (- where the list gives no value). Then a summary on\n"
            "standard error: with --dat a line for each list, each counting every image it names,\n"
            "\"NAME (VERSION): have N of M games; V verified, K of them under another name; the rest: ...\",\n"
            "(titles with --one-per-title), then the count of each class, each image once, and of the\n"
            "duplicates (images that an image before them is), companions and subdirectories not read.\n"
            "A list named twice is read once.\n"
            "With --one-per-title a list wants of each title one game: among those not excluded, the one\n"
            "whose regions hold the earliest preferred region, then language, then with the fewest other\n"
            "tags, then the highest revision, then the earlier; --missing, --fixdat and --report give the\n"
            "kept game of each title no game of which is here. yakrotool(1) states the rules.\n"
            "Saved games: for each directory read, orphaned save<TAB>file for a .srm file that no image\n"
            "there claims, save size differs<TAB>file<TAB>size<TAB>header's save RAM for one whose size\n"
            "is not what its image's header gives; counted in the summary.\n"
            "JSON keys: file, entry (the path inside an archive, else null), class, size (the image's),\n"
            "filesize, crc32, sha1, copierheader, checksum (\"ok\", \"bad\" or \"none\"), dat and datname (the\n"
            "game and the ROM name the DAT gives, or null), matched (\"image\" or \"file\", or null), named\n"
            "(whether the file's or entry's base name is the DAT's, or null), all of the naming list's;\n"
            "lists (each list's list, game and rom); with --missing, {\"missing\": GAME, \"list\", \"rom\",\n"
            "\"size\", \"crc32\", \"sha1\"}; last, {\"summary\": {...}} with the counts and each list's, in\n"
            "place of the text summary.\n"
            "The fixdat and the report never replace a file the run reads (a list, an image, a folder, or a\n"
            "link to one), nor each other, nor another file unless --force is given: such a FILE is refused\n"
            "before any image is read. Report cells that begin with =, +, -, @, a tab or a carriage return\n"
            "are written after a ' so that a spreadsheet takes them as text.\n"
            "Exit status 0 when every image is verified (with --dat) or checksum ok (without), 1 when\n"
            "some image is not, 2 on trouble: wrong usage, or a file or list that could not be read.\n",
            verify_images,
            usage_problem};
}

}  // namespace tool
