#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "archive/archive_limits.h"
#include "dat/dat_file.h"
#include "messages/escaped.h"
#include "tool/commands.h"
#include "tool/dat_matching.h"
#include "tool/image_reading.h"
#include "tool/json.h"
#include "tool/operand_files.h"
#include "tool/tool_output.h"
#include "tool/verify_tally.h"

namespace tool {
namespace {

const command_option dat_option{"dat", 'd', "FILE", "a known-good dump list; may be given again"};
const command_option missing_option{"missing", 'm', nullptr, "after the images, the DAT games that no image matched"};
const command_option json_option{"json", 'j', nullptr, "one JSON object per line instead of text"};
const command_option all_option{"all", 'a', nullptr, "every regular file of a DIR and every file entry of an archive"};
const command_option recursive_option{"recursive", 'r', nullptr,
                                      "a DIR's subdirectories too, depth first in byte order of names"};
const command_option detect_option{"detect", 0, nullptr,
                                   "judge the checksum by the header that scoring finds (see info)"};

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
    out << "{\"file\":" << json_name(file) << ",\"entry\":" << (entry ? json_name(*entry) : "null") << ",\"class\":\""
        << image_class << "\",\"size\":" << image.size
        << ",\"filesize\":" << image.size + (image.copierheader ? verify::copier_header_size : 0) << ",\"crc32\":\""
        << image.digests.crc32 << "\",\"sha1\":\"" << image.digests.sha1
        << "\",\"copierheader\":" << (image.copierheader ? "true" : "false") << ",\"checksum\":\""
        << checksum_namings[checksum_index(image.checksum)].word
        << "\",\"dat\":" << (game ? json_string(*game) : "null")
        << ",\"datname\":" << (match.rom ? json_string(dats.name_of(*match.rom)) : "null")
        << ",\"matched\":" << (match.matched ? std::string("\"") + match.matched + "\"" : "null")
        << ",\"named\":" << (match.rom ? (named ? "true" : "false") : "null") << "}\n";
}

int verify_images(const parsed_options& options, std::ostream& out, std::ostream& err, const run_setting& setting) {
    if (options.operands.empty()) return usage_error(err, "verify", "verify needs a FILE or DIR");
    if (options.has(missing_option) && !options.has(dat_option))
        return usage_error(err, "verify", "--missing needs --dat");
    const std::vector<std::string> lists =
        options.has(dat_option) ? options.values(dat_option) : std::vector<std::string>{};
    if (has_empty_list(lists)) return usage_error(err, "verify", "--dat needs a FILE");
    verify::dat_list dats;
    if (!load_dats(lists, dats, err, setting)) return trouble;
    const operand_files found = files_of(options.operands, options.has(all_option), options.has(recursive_option), err);

    const bool json = options.has(json_option);
    progress_line progress(err, shows_progress(setting), "Verifying");
    verify_tally tally(dats);
    std::set<std::string> matched_games;
    read_in_order(found.files, options.has(all_option), locator_of(options.has(detect_option)), setting, progress,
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
    if (options.has(missing_option)) {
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
    // With --json the summary is the last record, so that the output is JSON Lines throughout.
    if (json)
        out << tally.json_summary();
    else
        err << tally.summary();
    if (!found.all_read || !tally.all_read()) return trouble;
    return tally.all_good() ? done : failed;
}

}  // namespace

command verify_command() {
    return {"verify",
            "check images against their checksums and known-good dump lists",
            "Usage: yakrotool verify [OPTION]... FILE|DIR...\n"
            "Check each image: its CRC32 and SHA-1, its internal checksum, and which game of the dump\n"
            "lists it is. A DIR stands for its games list (the SNES patterns) and its .zip and .7z\n"
            "archives, whose entries named like images are read as streams (an entry past " +
                std::string(verify::largest_image_words) +
                ", or in\n"
                "a 7z block whose dictionary is larger, is refused). The image is the file without its first\n"
                "512 bytes when its size leaves 512 after whole kilobytes (a copier header).\n",
            {dat_option, missing_option, json_option, all_option, recursive_option, detect_option, help_option},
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
            "JSON keys: file, entry (the path inside an archive, else null), class, size (the image's),\n"
            "filesize, crc32, sha1, copierheader, checksum (\"ok\", \"bad\" or \"none\"), dat and datname (the\n"
            "game and the ROM name the DAT gives, or null), matched (\"image\" or \"file\", or null), named\n"
            "(whether the file's or entry's base name is the DAT's, or null); with --missing,\n"
            "{\"missing\": GAME}; last, {\"summary\": {...}} with the counts and each list's, in place of\n"
            "the text summary.\n"
            "Exit status 0 when every image is verified (with --dat) or checksum ok (without), 1 when\n"
            "some image is not, 2 on trouble: wrong usage, or a file or list that could not be read.\n",
            verify_images};
}

}  // namespace tool
