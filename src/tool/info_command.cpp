/*
 * Runs the info command: prints what the headers of ROM files say, as text or as JSON. info
 * gathers the files from the operands and passes them to info_run with two callbacks, one that
 * prints an image's details to out and one that reports an unreadable path to err. print_json and
 * print_text take the same arguments, so that one expression can choose between them, and both get
 * region, version, map type and chip from facts_of. The exit status combines what files_of and
 * info_run could read.
 */
#include <array>
#include <ostream>
#include <string_view>

#include "collection/folder_files.h"
#include "collection/image_reading.h"
#include "messages/escaped.h"
#include "messages/json.h"
#include "patch/patches_beside.h"
#include "report/info_run.h"
#include "rom/cartridge_facts.h"
#include "rom/game_details.h"
#include "text/little_endian.h"
#include "tool/commands.h"
#include "tool/shared_options.h"
#include "tool/tool_output.h"

namespace tool {
namespace {

const command_option all_option{"all", 'a', nullptr,
                                "every file of a DIR or of an archive, not only the SNES patterns"};
const command_option detect_option{"detect", 0, nullptr,
                                   "find the header by scoring the LoROM, HiROM and ExHiROM places instead\n"
                                   "of the loader's four probes"};

// The warning's line end shown as one blank.
std::string one_line(std::string_view text) {
    std::string line;
    // Only the pair \r\n becomes a blank: "A\r\nB" gives "A B", while a lone \r or \n is copied as
    // it is. The length is tested before text[i + 1] is looked at, so a \r at the very end does
    // not lead past the text. The extra step over the \n keeps it from being copied on the next
    // turn.
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool line_end = text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n';
        line += line_end ? ' ' : text[i];
        if (line_end) ++i;
    }
    return line;
}

// The first byte is the low one: 0x34, 0x12 gives 0x1234, which JSON shows as 4660.
auto pair_word(const std::array<char, 2>& bytes) { return text::little_endian(bytes.data(), bytes.size()); }

std::string json_of(const std::vector<patch::patch_beside>& patches) {
    std::vector<messages::json_record> records;
    // each.fit is used only where each.status holds; otherwise the reason goes under the same
    // "fit" key, so that each record has both keys.
    for (const patch::patch_beside& each : patches)
        records.push_back(messages::json_record{}
                              .name("file", each.name)
                              .text("fit", each.status ? patch::fit_words(each.fit) : each.status.reason()));
    return messages::json_list(records);
}

void print_json(std::ostream& out, const std::string& file, const std::optional<std::string>& entry,
                const loadermod::game_details& d, const std::vector<patch::patch_beside>& patches) {
    const loadermod::romheader& r = d.record;
    const loadermod::cartridge_facts facts = loadermod::facts_of(r, d.chip_subtype);
    // One record, ended by line(). The panel's sizes stay the texts the panel shows, while the raw
    // header codes go out as numbers; the braces in int{...} let through only a conversion that
    // cannot lose a value. The patches are finished JSON from json_of already, so they go in
    // through json() and not text().
    out << messages::json_record{}
               .name("file", file)
               .name_or_null("entry", entry)
               .latin1("title", d.labtitle)
               .text("romtype", d.labtype)
               .text("size", d.labsize)
               .text("sramsize", d.labssize)
               .text("backupram", d.labram)
               .text("warning", one_line(d.labwarn))
               .number("headeroffset", d.header_offset)
               .boolean("headerok", d.headerok)
               .boolean("noheader", d.noheader)
               .number("mapmode", int{r.mapmode})
               .number("romtypecode", int{r.romtype})
               .number("romsizecode", int{r.romsize})
               .number("sramsizecode", int{r.sramsize})
               .number("checksumword", pair_word(r.checksum))
               .number("complementword", pair_word(r.complement))
               .text("region", facts.region)
               .text("version", facts.version)
               .text("maptype", facts.maptype)
               .text("chip", facts.chip)
               .json("patches", json_of(patches))
               .line();
}

void print_text(std::ostream& out, const std::string& file, const std::optional<std::string>& entry,
                const loadermod::game_details& d, const std::vector<patch::patch_beside>& patches) {
    // File names, entry names, patch names and failure reasons may hold line ends, so they are
    // escaped to keep one line per key. The title is escaped as ASCII, which also turns its bytes
    // past printable ASCII into \xNN.
    out << "file: " << messages::escaped(entry_path(file, entry))
        << "\ntitle: " << messages::escaped(d.labtitle, messages::text_kind::ascii) << "\nromtype: " << d.labtype
        << "\nsize: " << d.labsize << "\nsramsize: " << d.labssize << "\nbackupram: " << d.labram
        << "\nwarning: " << one_line(d.labwarn);
    const loadermod::cartridge_facts facts = loadermod::facts_of(d.record, d.chip_subtype);
    out << "\nregion: " << facts.region << "\nversion: " << facts.version << "\nmaptype: " << facts.maptype
        << "\nchip: " << facts.chip << "\n";
    for (const patch::patch_beside& each : patches)
        out << "patch: " << messages::escaped(each.name) << ": "
            << (each.status ? patch::fit_words(each.fit) : messages::escaped(each.status.reason())) << "\n";
    out << "\n";
}

std::optional<std::string> usage_problem(const parsed_options& options) {
    if (options.operands.empty()) return "info needs a FILE or DIR";
    return std::nullopt;
}

int info(const parsed_options& options, std::ostream& out, std::ostream& err, const run_setting& setting) {
    const bool json = options.has(json_option);
    const loadermod::header_locator& locator = collection::locator_of(options.has(detect_option));
    const collection::folder_files found =
        files_of(options.operands, options.has(all_option), options.has(recursive_option), err);
    // The limit would bind the whole process, so it is set only where the run has that process to
    // itself. The 1 is the number of readers allowed for.
    if (setting.own_process) collection::limit_memory(1);
    // The callbacks keep details and failures apart: records go to out and messages to err, so the
    // output can be piped on without messages in between.
    const bool all_read = report::info_run(
        found.files, options.has(all_option), locator,
        {[&out, json](const std::string& file, const std::optional<std::string>& entry,
                      const loadermod::game_details& details, const std::vector<patch::patch_beside>& patches) {
             (json ? print_json : print_text)(out, file, entry, details, patches);
         },
         [&err](const std::string& path, const platform::Status& why) { report_file(err, path, why.reason()); }});
    // A folder that could not be read is trouble, as for verify, unless a file could not be read.
    if (!all_read) return failed;
    // The folder is asked about first: where one was unreadable the answer is trouble, whatever
    // found.all_read says. With no such folder, found.all_read being false gives failed, the same
    // status as an image that info_run could not read.
    return found.unreadable_folder ? trouble : found.all_read ? done : failed;
}

}  // namespace

// The help describes by hand what print_json and print_text write, so a key added, renamed or
// dropped there needs its line changed here too.
command info_command() {
    return {"info",
            "print the details of ROM files, or of the games of directories",
            "Usage: yakrotool info [OPTION]... FILE|DIR...\n"
            "Print for each ROM file what the loader's details panel shows, and what else its header says.\n"
            "A DIR stands for the entries of its games list (the SNES patterns), in the list's order, and\n"
            "its .zip and .7z archives; an archive for its entries named like images, each read only as\n"
            "far as its header (file: ARCHIVE:ENTRY).\n",
            {json_option, all_option, recursive_option, detect_option, help_option},
            "Text: one \"key: value\" line each for file, title, romtype, size, sramsize, backupram,\n"
            "warning, region, version, maptype and chip, then a blank line. Control bytes and bytes that\n"
            "are not text show as \\xNN (the title's bytes past printable ASCII too), a backslash as \\\\.\n"
            "\n"
            "JSON keys:\n"
            "  file            the path; a name that is not UTF-8 is {\"bytes\": \"<base64>\"}\n"
            "  entry           the path inside an archive, else null\n"
            "  title           the 21 title bytes, each the Latin-1 character of its code\n"
            "  romtype, size, sramsize, backupram, warning   the panel's texts (the warning on one line)\n"
            "  headeroffset    where the header record lies in the file\n"
            "  headerok, noheader   the locator's verdict\n"
            "  mapmode, romtypecode, romsizecode, sramsizecode   the record's bytes 21 to 24\n"
            "  checksumword, complementword   the stored checksum and its complement, little-endian\n"
            "  region          the country code's name (Japan, USA, Europe, ...)\n"
            "  version         1.0, 1.1, ... from the version byte\n"
            "  maptype         LoROM, HiROM, ExHiROM, SA-1, ... from the map-mode byte\n"
            "  chip            none, DSP, SuperFX, SA-1, S-DD1, S-RTC, OBC1, Cx4, SPC7110, ST010/ST011,\n"
            "                  ST018 or other, from the cartridge type (and the subtype byte before the\n"
            "                  record)\n"
            "  patches         each .ips, .bps or .ups beside a loose image under its stem: file, and fit\n"
            "                  (fits, for another image, already applied, unknown (an IPS names no\n"
            "                  base), damaged, or why it could not be read); a line \"patch: NAME: FIT\"\n"
            "                  each in the text\n",
            info,
            usage_problem};
}

}  // namespace tool
