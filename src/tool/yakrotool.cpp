#include "tool/yakrotool.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string_view>
#include <thread>

#include "parallel/ordered_parallel.h"
#include "parallel/shown_in_order.h"
#include "platform/dir_search.h"
#include "platform/directory_tree.h"
#include "platform/file_list.h"
#include "platform/memory_limit.h"
#include "platform/path.h"
#include "product.h"
#include "report/rom_list.h"
#include "rom/cartridge_facts.h"
#include "rom/game_details.h"
#include "rom/games_list.h"
#include "rom/header_probe.h"
#include "messages/escaped.h"
#include "tool/command_table.h"
#include "tool/json.h"
#include "tool/nearest_name.h"
#include "tool/options.h"
#include "tool/progress_line.h"
#include "tool/renaming.h"
#include "tool/verify_tally.h"
#include "archive/archive_details.h"
#include "archive/archive_digests.h"
#include "archive/archive_reader.h"
#include "dat/dat_file.h"
#include "digest/verify_file.h"

namespace tool {
namespace {

constexpr int done = 0;
constexpr int failed = 1;
constexpr int wrong_usage = 2;

constexpr command_option help_option{"help", 'h', false};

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
        help.append("  ").append(name).append(widest + 1 - name.size(), ' ').append(c.summary).append("\n");
    }
    return help +
           "\n"
           "Options:\n"
           "  -h, --help     print this help; 'yakrotool COMMAND --help' describes a command\n"
           "      --version  print the version\n"
           "\n"
           "Exit status: 0 done, 1 a file could not be read or written, 2 wrong usage.\n";
}

const std::string info_help =
    "Usage: yakrotool info [OPTION]... FILE|DIR...\n"
    "Print for each ROM file what the loader's details panel shows, and what else its header says.\n"
    "A DIR stands for the entries of its games list (the SNES patterns), in the list's order, and\n"
    "its .zip and .7z archives; an archive for its entries named like images, each read only as\n"
    "far as its header (file: ARCHIVE:ENTRY).\n"
    "\n"
    "  -j, --json        one JSON object per line instead of text\n"
    "  -a, --all         every file of a DIR or of an archive, not only the SNES patterns\n"
    "  -r, --recursive   a DIR's subdirectories too, depth first in byte order of names\n"
    "      --detect      find the header by scoring the LoROM, HiROM and ExHiROM places instead\n"
    "                    of the loader's four probes\n"
    "  -h, --help        print this help\n"
    "\n"
    "Text: one \"key: value\" line each for file, title, romtype, size, sramsize, backupram,\n"
    "warning, region, version, maptype and chip, then a blank line. Control bytes and bytes that\n"
    "are not text show as \\xNN (the title's bytes past printable ASCII too), a backslash as \\\\.\n"
    "\n"
    "JSON keys:\n"
    "  file            the path; a name that is not UTF-8 is {\"bytes\": \"<base64>\"}\n"
    "  entry           the path inside an archive, else null\n"
    "  title           the 21 title bytes, each the Latin-1 character of its code\n"
    "  romtype, size, sramsize, backupram, warning   the panel's texts\n"
    "  headeroffset    where the header record lies in the file\n"
    "  headerok, noheader   the locator's verdict\n"
    "  mapmode, romtypecode, romsizecode, sramsizecode   the record's bytes 21 to 24\n"
    "  checksumword, complementword   the stored checksum and its complement, little-endian\n"
    "  region          the country code's name (Japan, USA, Europe, ...)\n"
    "  version         1.0, 1.1, ... from the version byte\n"
    "  maptype         LoROM, HiROM, ExHiROM, SA-1, ... from the map-mode byte\n"
    "  chip            none, DSP, SuperFX, SA-1, S-DD1, S-RTC, OBC1, Cx4, SPC7110, ST010/ST011,\n"
    "                  ST018 or other, from the cartridge type (and the subtype byte before the\n"
    "                  record)\n";

const std::string list_help =
    "Usage: yakrotool list [OPTION]... DIR\n"
    "Write the ROM list of the games in DIR, as the loader's Create List does.\n"
    "\n"
    "  -a, --all           list every file instead of the SNES patterns\n"
    "  -o, --output=FILE   the list file (default " +
    std::string(report::default_list_name) +
    "; - for standard output)\n"
    "  -f, --force         replace an existing list file\n"
    "  -h, --help          print this help\n"
    "\n"
    "A target that is not a regular file (a device, FIFO, socket or a link to nothing) is never\n"
    "replaced.\n";

const std::string verify_help =
    "Usage: yakrotool verify [OPTION]... FILE|DIR...\n"
    "Check each image: its CRC32 and SHA-1, its internal checksum, and which game of the dump\n"
    "lists it is. A DIR stands for its games list (the SNES patterns) and its .zip and .7z\n"
    "archives, whose entries named like images are read as streams (an entry past 64 MiB, or in\n"
    "a 7z block whose dictionary is larger, is refused). The image is the file without its first\n"
    "512 bytes when its size leaves 512 after whole kilobytes (a copier header).\n"
    "\n"
    "  -d, --dat=FILE   a known-good dump list; may be given again\n"
    "  -m, --missing    after the images, the DAT games that no image matched\n"
    "  -j, --json       one JSON object per line instead of text\n"
    "  -a, --all        every regular file of a DIR and every file entry of an archive\n"
    "  -r, --recursive  a DIR's subdirectories too, depth first in byte order of names\n"
    "      --detect     judge the checksum by the header that scoring finds (see info)\n"
    "  -h, --help       print this help\n"
    "\n"
    "A DAT file is Logiqx XML or clrmamepro text, told apart by what it holds; a .zip or .7z\n"
    "archive stands for the .dat and .xml files inside it. A ROM matches by SHA-1 where the list\n"
    "gives one, else by CRC32 and size; an image with a copier header by the image first, then by\n"
    "the whole file, as older lists give it.\n"
    "Each image is in one class: verified (a DAT names it), else by its internal checksum: checksum\n"
    "ok, bad checksum, or unknown (no checksum to judge by); a file that cannot be read is told on\n"
    "standard error.\n"
    "Text: CLASS<TAB>file[:entry]<TAB>DAT game or -, one line per image; with --missing,\n"
    "missing<TAB>game. Then a summary on standard error: with --dat a line for each list, \"NAME\n"
    "(VERSION): have N of M games; V verified, K of them under another name; the rest: ...\", then\n"
    "the count of each class.\n"
    "JSON keys: file, entry (the path inside an archive, else null), size, crc32, sha1,\n"
    "copierheader, checksum (\"ok\", \"bad\" or \"none\"), dat and datname (the game and the ROM\n"
    "name the DAT gives, or null), matched (\"image\" or \"file\", or null), named (whether the\n"
    "file's or entry's base name is the DAT's, or null); with --missing, {\"missing\": GAME}.\n"
    "Exit status 0 when every file was read and every image is verified (with --dat) or checksum\n"
    "ok (without), 1 otherwise, 2 wrong usage.\n";

const std::string rename_help =
    "Usage: yakrotool rename --dat=FILE [OPTION]... DIR...\n"
    "Give each image of DIR that a dump list names the file name the list gives it, in the same\n"
    "directory. Without --apply only print what would be done.\n"
    "\n"
    "  -d, --dat=FILE    a known-good dump list; may be given again\n"
    "  -r, --recursive   a DIR's subdirectories too, depth first in byte order of names\n"
    "      --apply       rename\n"
    "  -h, --help        print this help\n"
    "\n"
    "Each renaming is printed as FROM<TAB>TO. The image's saved game (its name without the\n"
    "extension's last three characters, then srm, in any letter case) is renamed with it, so that\n"
    "no save is orphaned. No file is ever replaced: a name another file has, or a saved game the\n"
    "new name would find, is told and the image left as it is; so are archives' entries. No byte of\n"
    "any file is changed.\n"
    "Exit status 0 when nothing was left undone, 1 otherwise, 2 wrong usage.\n";

int usage_error(std::ostream& err, const std::string& command, const std::string& problem) {
    err << "yakrotool: " << problem << " (try 'yakrotool " << (command.empty() ? "" : command + " ") << "--help')\n";
    return wrong_usage;
}

int unknown_command(std::ostream& err, const std::string& typed) {
    std::vector<std::string_view> names;
    for (const command& c : command_table()) names.emplace_back(c.name);
    std::string problem = "unknown command '" + messages::escaped(typed) + "'";
    if (const auto meant = nearest_name(typed, names)) problem += "; did you mean '" + std::string(*meant) + "'?";
    return usage_error(err, "", problem);
}

// A file, or an entry inside an archive as ARCHIVE:ENTRY.
std::string entry_path(const std::string& file, const std::optional<std::string>& entry) {
    return entry ? file + ':' + *entry : file;
}

// The reason comes from a library as often as not, and libraries quote paths raw.
void report_file(std::ostream& err, const std::string& file, const std::string& reason) {
    err << "yakrotool: " << messages::escaped(file) << ": " << messages::escaped(reason) << "\n";
}

// The warning's line end shown as one blank.
std::string one_line(std::string_view text) {
    std::string line;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool line_end = text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n';
        line += line_end ? ' ' : text[i];
        if (line_end) ++i;
    }
    return line;
}

std::string pair_word(const std::array<char, 2>& bytes) {
    return std::to_string(static_cast<unsigned char>(bytes[0]) + 256 * static_cast<unsigned char>(bytes[1]));
}

void print_json(std::ostream& out, const std::string& file, const std::optional<std::string>& entry,
                const loadermod::game_details& d) {
    const loadermod::romheader& r = d.record;
    out << "{\"file\":" << json_name(file) << ",\"entry\":" << (entry ? json_name(*entry) : "null")
        << ",\"title\":" << json_latin1(d.labtitle) << ",\"romtype\":" << json_string(d.labtype)
        << ",\"size\":" << json_string(d.labsize) << ",\"sramsize\":" << json_string(d.labssize)
        << ",\"backupram\":" << json_string(d.labram) << ",\"warning\":" << json_string(d.labwarn)
        << ",\"headeroffset\":" << d.header_offset << ",\"headerok\":" << (d.headerok ? "true" : "false")
        << ",\"noheader\":" << (d.noheader ? "true" : "false") << ",\"mapmode\":" << int{r.mapmode}
        << ",\"romtypecode\":" << int{r.romtype} << ",\"romsizecode\":" << int{r.romsize}
        << ",\"sramsizecode\":" << int{r.sramsize} << ",\"checksumword\":" << pair_word(r.checksum)
        << ",\"complementword\":" << pair_word(r.complement);
    const loadermod::cartridge_facts facts = loadermod::facts_of(r, d.chip_subtype);
    out << ",\"region\":" << json_string(facts.region) << ",\"version\":" << json_string(facts.version)
        << ",\"maptype\":" << json_string(facts.maptype) << ",\"chip\":" << json_string(facts.chip) << "}\n";
}

void print_text(std::ostream& out, const std::string& file, const std::optional<std::string>& entry,
                const loadermod::game_details& d) {
    out << "file: " << messages::escaped(entry_path(file, entry))
        << "\ntitle: " << messages::escaped(d.labtitle, messages::text_kind::ascii) << "\nromtype: " << d.labtype
        << "\nsize: " << d.labsize << "\nsramsize: " << d.labssize << "\nbackupram: " << d.labram
        << "\nwarning: " << one_line(d.labwarn);
    const loadermod::cartridge_facts facts = loadermod::facts_of(d.record, d.chip_subtype);
    out << "\nregion: " << facts.region << "\nversion: " << facts.version << "\nmaptype: " << facts.maptype
        << "\nchip: " << facts.chip << "\n\n";
}

// One image of info: its details, or the reason it could not be read.
bool show_details(std::ostream& out, std::ostream& err, const std::string& file,
                  const std::optional<std::string>& entry, const loadermod::game_details& details, bool json) {
    if (!details.status) {
        report_file(err, entry_path(file, entry), details.status.reason());
        return false;
    }
    if (json)
        print_json(out, file, entry, details);
    else
        print_text(out, file, entry, details);
    return true;
}

bool inspect(std::ostream& out, std::ostream& err, const std::string& directory, const std::string& name,
             const std::string& file, bool json, platform::caseless_index& names,
             const loadermod::header_locator& locator) {
    return show_details(out, err, file, std::nullopt, loadermod::read_game_details(directory, name, names, locator),
                        json);
}

// The image entries of an archive, each read only as far as its header.
bool inspect_archive(std::ostream& out, std::ostream& err, const std::string& file, bool all, bool json,
                     const loadermod::header_locator& locator) {
    bool all_read = true;
    const platform::Status archive = verify::archive_details(
        file, all, locator, [&](const std::string& entry, const loadermod::game_details& details) {
            all_read = show_details(out, err, file, entry, details, json) && all_read;
        });
    if (!archive) report_file(err, file, archive.reason());
    return all_read && archive.ok();
}

// The loader's four probes, or with --detect the scoring of places.
const loadermod::header_locator& locator_of(const parsed_options& options) {
    return options.has("detect") ? loadermod::scored_places() : loadermod::four_probes();
}

// The games (the SNES patterns, or every regular file with all) and the archives of a directory,
// in the caseless order.
std::vector<std::string> directory_files(const std::string& directory, bool all) {
    // One read of the directory finds the games and the archives alike.
    const std::string pattern =
        all ? games::all_pattern : std::string(games::snes_pattern) + ";" + games::archive_pattern;
    std::vector<std::string> files;
    for (const std::string& name : platform::list_files(directory, pattern))
        files.push_back(platform::join_path(directory, name));
    return files;
}

// The files that info and verify operands stand for: a directory's games and archives, and with
// recursive its subdirectories', depth first; anything else as it is named. A directory that
// cannot be read is told, and so is one that holds no image but subdirectories, to a run without
// recursive; either makes the run fail.
struct operand_files {
    std::vector<std::string> files;
    bool all_read = true;
};

operand_files files_of(const std::vector<std::string>& operands, bool all, bool recursive, std::ostream& err) {
    operand_files found;
    const auto add_directory = [&](const std::string& directory) {
        const std::vector<std::string> files = directory_files(directory, all);
        found.files.insert(found.files.end(), files.begin(), files.end());
    };
    for (const std::string& operand : operands) {
        if (!platform::is_existing_directory(operand)) {
            found.files.push_back(operand);
        } else if (recursive) {
            platform::walk_tree(operand, add_directory,
                                [&](const std::string& directory, const platform::Status& status) {
                                    report_file(err, directory, status.reason());
                                    found.all_read = false;
                                });
        } else {
            const std::size_t before = found.files.size();
            add_directory(operand);
            if (found.files.size() == before && !platform::list_subdirectories(operand).names.empty()) {
                report_file(err, operand, "no images here; subdirectories are read with --recursive");
                found.all_read = false;
            }
        }
    }
    return found;
}

// Once its dump lists are in memory, a run that reads archives allows itself a GiB more, and what
// each reader's archive may take: what the checks on archives let through fits well within, and
// what they missed fails with a message instead of exhausting the machine.
void limit_memory(unsigned readers) {
    constexpr std::uint64_t spare = std::uint64_t{1} << 30;
    platform::limit_data_memory(spare + readers * verify::archive_reader_memory);
}

int info(const parsed_options& options, std::ostream& out, std::ostream& err, const run_setting& setting) {
    if (options.operands.empty()) return usage_error(err, "info", "info needs a FILE or DIR");
    const bool json = options.has("json");
    const loadermod::header_locator& locator = locator_of(options);
    const operand_files found = files_of(options.operands, options.has("all"), options.has("recursive"), err);
    if (setting.own_process) limit_memory(1);
    int result = found.all_read ? done : failed;
    // The index of a directory's names, for the saved games, is kept while its files are looked at.
    platform::caseless_index names;
    for (const std::string& file : found.files) {
        if (verify::is_archive_name(file) && platform::is_existing_file(file)) {
            if (!inspect_archive(out, err, file, options.has("all"), json, locator)) result = failed;
            continue;
        }
        const platform::path_parts parts = platform::split_path(file);
        if (!inspect(out, err, parts.directory, parts.name, file, json, names, locator)) result = failed;
    }
    return result;
}

int list(const parsed_options& options, std::ostream& out, std::ostream& err, const run_setting& setting) {
    if (options.operands.size() != 1) return usage_error(err, "list", "list needs exactly one DIR");
    const std::string& directory = options.operands.front();
    const std::string output = options.has("output") ? options.value("output") : report::default_list_name;
    if (!platform::is_existing_directory(directory)) {
        report_file(err, directory, "not a directory");
        return failed;
    }
    const bool to_stdout = output == "-";
    if (!to_stdout) {
        if (const platform::Status valid = report::check_list_name(output); !valid) {
            report_file(err, output, valid.reason());
            return failed;
        }
        if (!options.has("force") && report::list_file_exists(output)) {
            report_file(err, output, "already exists; --force replaces it");
            return failed;
        }
    }

    platform::Status written;
    {
        progress_line progress(err, setting.err_is_terminal, "Listing");
        report::rom_list_observer observer;
        observer.progress = [&](std::size_t finished, std::size_t total) { progress.update(finished, total); };
        observer.unreadable = [&](const std::string& path, const platform::Status& status) {
            progress.clear();
            report_file(err, path, status.reason() + " (left out)");
        };
        // The list is written while its files are read.
        const auto make = [&](const report::list_sink& sink) {
            report::rom_list(directory, games::games_list(directory, options.has("all") ? 1 : 0), observer, sink);
        };
        if (to_stdout)
            make([&out](std::string_view piece) { out << piece; });
        else
            written = report::write_list_file(output, make);
    }
    if (!written) {
        report_file(err, output, written.reason());
        return failed;
    }
    return done;
}

const char* checksum_word(verify::checksum_state state) {
    switch (state) {
        case verify::checksum_state::ok:
            return "ok";
        case verify::checksum_state::bad:
            return "bad";
        case verify::checksum_state::none:
            break;
    }
    return "none";
}

// An image's row in the dump lists, and whether the image or the whole file (copier header
// included, as older lists give it) matched it.
struct dat_match {
    const verify::dat_rom* rom = nullptr;
    const char* matched = nullptr;  // "image" or "file"
};

// The image is matched first; the whole file only where it has a copier header.
dat_match find_match(const verify::dat_list& dats, const verify::image_report& image) {
    if (const verify::dat_rom* rom = dats.match(image.digests, image.size)) return {rom, "image"};
    if (image.file_digests)
        if (const verify::dat_rom* rom = dats.match(*image.file_digests, image.size + verify::copier_header_size))
            return {rom, "file"};
    return {};
}

// Whether an image has the base name that the list gives its ROM: the file's, or an archive
// entry's.
bool named_as_listed(const std::string& file, const std::optional<std::string>& entry, std::string_view listed) {
    return platform::split_path(entry ? *entry : file).name == listed_base_name(listed);
}

void print_verified(std::ostream& out, const std::string& file, const std::optional<std::string>& entry,
                    const verify::image_report& image, const verify::dat_list& dats, const dat_match& match, bool named,
                    bool json) {
    const char* image_class = tool::image_class(image, match.rom);
    const std::optional<std::string_view> game =
        match.rom ? std::optional<std::string_view>(dats.game_of(*match.rom)) : std::nullopt;
    if (!json) {
        out << image_class << '\t' << messages::escaped(entry_path(file, entry)) << '\t'
            << (game ? messages::escaped(*game) : "-") << '\n';
        return;
    }
    out << "{\"file\":" << json_name(file) << ",\"entry\":" << (entry ? json_name(*entry) : "null")
        << ",\"size\":" << image.size << ",\"crc32\":\"" << image.digests.crc32 << "\",\"sha1\":\""
        << image.digests.sha1 << "\",\"copierheader\":" << (image.copierheader ? "true" : "false") << ",\"checksum\":\""
        << checksum_word(image.checksum) << "\",\"dat\":" << (game ? json_string(*game) : "null")
        << ",\"datname\":" << (match.rom ? json_string(dats.name_of(*match.rom)) : "null")
        << ",\"matched\":" << (match.matched ? std::string("\"") + match.matched + "\"" : "null")
        << ",\"named\":" << (match.rom ? (named ? "true" : "false") : "null") << "}\n";
}

// One finding of verify: an image with its entry inside an archive, or (without an entry) a file's
// image or the failure that stopped an archive.
using verify_finding = std::pair<std::optional<std::string>, verify::image_report>;

void verify_one(const std::string& file, bool all, const loadermod::header_locator& locator,
                const std::function<void(verify_finding)>& found) {
    if (!verify::is_archive_name(file) || platform::is_existing_directory(file)) {
        found({std::nullopt, verify::verify_file(file, locator)});
        return;
    }
    const platform::Status archive =
        verify::verify_archive(file, all, locator, [&](const std::string& entry, const verify::image_report& image) {
            found({entry, image});
        });
    if (!archive) {
        verify::image_report stopped;
        stopped.status = archive;
        found({std::nullopt, stopped});
    }
}

// Reads the dump lists of --dat into dats; false, with the reason told, where one cannot be read.
// The process's memory is limited from the first list on: the program's own needs, and what each
// list may take as it comes, so that a list built to take more is refused.
bool load_dats(const parsed_options& options, verify::dat_list& dats, std::ostream& err, const run_setting& setting) {
    if (!options.has("dat")) return true;
    constexpr std::uint64_t own_needs = std::uint64_t{16} << 20;
    std::optional<platform::data_memory_budget> budget;
    if (setting.own_process) {
        budget.emplace(own_needs);
        dats.allow_memory_with([&budget](std::uint64_t bytes) { budget->allow(bytes); });
    }
    bool all_read = true;
    for (const std::string& dat : options.values("dat")) {
        if (const platform::Status added = dats.add_file(dat); !added) {
            err << "yakrotool: " << messages::escaped(added.reason()) << "\n";
            all_read = false;
            break;
        }
    }
    dats.allow_memory_with({});
    return all_read;
}

// An empty --dat is a usage error, not a file that cannot be read.
bool has_empty_dat(const parsed_options& options) {
    if (!options.has("dat")) return false;
    const std::vector<std::string>& dats = options.values("dat");
    return std::any_of(dats.begin(), dats.end(), [](const std::string& dat) { return dat.empty(); });
}

// Reads the files on several threads, which hand what they find to be shown in the files' order:
// an archive's findings come as its entries are read, once the files before it are shown, rather
// than when the whole archive is. A progress line counts the files shown, on a terminal that does
// not show the findings themselves; show clears it before it writes to err.
void read_in_order(const std::vector<std::string>& files, bool all, const loadermod::header_locator& locator,
                   const run_setting& setting, progress_line& progress,
                   const std::function<void(const std::string& file, const verify_finding&)>& show) {
    const unsigned readers = std::max(2u, std::thread::hardware_concurrency());
    if (setting.own_process) limit_memory(readers);
    parallel::shown_in_order<verify_finding> findings(
        [&](std::size_t i, const verify_finding& finding) { show(files[i], finding); },
        [&](std::size_t i) { progress.update(i + 1, files.size()); });
    parallel::ordered_parallel<bool>(
        files.size(), readers,
        [&](std::size_t i) {
            verify_one(files[i], all, locator, [&](verify_finding finding) { findings.add(i, std::move(finding)); });
            findings.finish(i);
            return true;
        },
        [](std::size_t, bool) {});
    progress.clear();
}

// Progress is shown on a terminal only where the findings go elsewhere.
bool shows_progress(const run_setting& setting) { return setting.err_is_terminal && !setting.out_is_terminal; }

int verify_images(const parsed_options& options, std::ostream& out, std::ostream& err, const run_setting& setting) {
    if (options.operands.empty()) return usage_error(err, "verify", "verify needs a FILE or DIR");
    if (options.has("missing") && !options.has("dat")) return usage_error(err, "verify", "--missing needs --dat");
    if (has_empty_dat(options)) return usage_error(err, "verify", "--dat needs a FILE");
    verify::dat_list dats;
    if (!load_dats(options, dats, err, setting)) return failed;
    const operand_files found = files_of(options.operands, options.has("all"), options.has("recursive"), err);

    const bool json = options.has("json");
    progress_line progress(err, shows_progress(setting), "Verifying");
    verify_tally tally(dats);
    std::set<std::string> matched_games;
    read_in_order(found.files, options.has("all"), locator_of(options), setting, progress,
                  [&](const std::string& file, const verify_finding& finding) {
                      const auto& [entry, image] = finding;
                      if (!image.status) {
                          progress.clear();
                          report_file(err, entry_path(file, entry), image.status.reason());
                          tally.count_unreadable();
                          return;
                      }
                      const dat_match match = find_match(dats, image);
                      const bool named = match.rom && named_as_listed(file, entry, dats.name_of(*match.rom));
                      if (match.rom) matched_games.emplace(dats.game_of(*match.rom));
                      tally.count(image, match.rom, named);
                      print_verified(out, file, entry, image, dats, match, named, json);
                  });
    if (options.has("missing")) {
        for (std::size_t g = 0; g < dats.game_count(); ++g) {
            const std::string game(dats.game(g));
            if (matched_games.count(game) != 0) continue;
            matched_games.insert(game);  // a game that several DATs name is missing once
            if (json)
                out << "{\"missing\":" << json_string(game) << "}\n";
            else
                out << "missing\t" << messages::escaped(game) << "\n";
        }
    }
    err << tally.summary();
    return tally.all_good() && found.all_read ? done : failed;
}

// FROM<TAB>TO, the paths escaped as every path of the output is.
void print_renaming(std::ostream& out, const std::string& directory, const std::string& from, const std::string& to) {
    out << messages::escaped(platform::join_path(directory, from)) << '\t'
        << messages::escaped(platform::join_path(directory, to)) << '\n';
}

int rename_images(const parsed_options& options, std::ostream& out, std::ostream& err, const run_setting& setting) {
    if (!options.has("dat")) return usage_error(err, "rename", "rename needs --dat");
    if (has_empty_dat(options)) return usage_error(err, "rename", "--dat needs a FILE");
    if (options.operands.empty()) return usage_error(err, "rename", "rename needs a DIR");
    verify::dat_list dats;
    if (!load_dats(options, dats, err, setting)) return failed;
    const operand_files found = files_of(options.operands, false, options.has("recursive"), err);

    const bool apply = options.has("apply");
    progress_line progress(err, shows_progress(setting), "Checking");
    bool all_done = found.all_read;
    const auto left_undone = [&](const std::string& path, const std::string& reason) {
        progress.clear();
        report_file(err, path, reason);
        all_done = false;
    };
    platform::caseless_index names;
    std::set<std::string> taken;  // the names a dry run has given already
    read_in_order(found.files, false, loadermod::four_probes(), setting, progress,
                  [&](const std::string& file, const verify_finding& finding) {
                      const auto& [entry, image] = finding;
                      if (!image.status) return left_undone(entry_path(file, entry), image.status.reason());
                      const dat_match match = find_match(dats, image);
                      if (!match.rom || named_as_listed(file, entry, dats.name_of(*match.rom))) return;
                      const std::string listed(dats.name_of(*match.rom));
                      if (entry)
                          return left_undone(entry_path(file, *entry),
                                             "inside an archive, left as it is (the list names it " + listed + ")");
                      const planned_renaming plan = plan_renaming(file, listed, names, taken);
                      if (!plan.step) return left_undone(file, plan.refusal);
                      const renaming& step = *plan.step;
                      if (apply) {
                          if (const platform::Status renamed = apply_renaming(step); !renamed)
                              return left_undone(file, renamed.reason());
                      } else {
                          taken.insert(platform::join_path(step.directory, step.to));
                          if (!step.save_to.empty()) taken.insert(platform::join_path(step.directory, step.save_to));
                      }
                      print_renaming(out, step.directory, step.from, step.to);
                      if (!step.save_from.empty()) print_renaming(out, step.directory, step.save_from, step.save_to);
                  });
    return all_done ? done : failed;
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
        if (!options.problem.empty()) return usage_error(err, c.name, options.problem);
        if (options.has("help")) {
            out << c.help;
            return done;
        }
        return c.run(options, out, err, setting);
    }
    if (!name.starts_with("-")) return unknown_command(err, name);
    const parsed_options options = parse_options("yakrotool", arguments, tool_options());
    if (!options.problem.empty()) return usage_error(err, "", options.problem);
    if (!options.operands.empty()) return unknown_command(err, options.operands.front());
    if (options.has("version"))
        out << "yakrotool (" << product::name << ") " << product::version << "\n";
    else
        out << main_help();
    return done;
}

const std::vector<command>& command_table() {
    static const std::vector<command> table{
        {"info",
         "print the details of ROM files, or of the games of directories",
         info_help,
         {{"json", 'j', false}, {"all", 'a', false}, {"recursive", 'r', false}, {"detect", 0, false}, help_option},
         info},
        {"list",
         "write the ROM list of a directory",
         list_help,
         {{"all", 'a', false}, {"output", 'o', true}, {"force", 'f', false}, help_option},
         list},
        {"verify",
         "check images against their checksums and known-good dump lists",
         verify_help,
         {{"dat", 'd', true},
          {"missing", 'm', false},
          {"json", 'j', false},
          {"all", 'a', false},
          {"recursive", 'r', false},
          {"detect", 0, false},
          help_option},
         verify_images},
        {"rename",
         "give verified images the file names their dump list gives them",
         rename_help,
         {{"dat", 'd', true}, {"recursive", 'r', false}, {"apply", 0, false}, help_option},
         rename_images},
    };
    return table;
}

const std::vector<command_option>& tool_options() {
    static const std::vector<command_option> options{help_option, {"version", 0, false}};
    return options;
}

}  // namespace tool
