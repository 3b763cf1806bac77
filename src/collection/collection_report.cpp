/*
 * Gathers the outcome of each file read and writes it all as one CSV table. add_image notes the
 * first file for each ROM and keeps a row for each file that is unused or a duplicate, so the
 * order of calls decides which copy counts as found. csv then walks the lists' ROMs, looks each up
 * by its address and appends the kept rows. The ROMs must therefore stay where they are in memory
 * while the report is in use.
 */
#include "collection/collection_report.h"

#include <string_view>

namespace collection {
namespace {

// A field as RFC 4180 writes it: quoted, its quotes doubled, where it holds a comma, a quote or a
// line end. A spreadsheet runs a cell that begins as a formula does (=, +, -, @, tab, carriage
// return): such a cell begins with a ' instead, which makes it text.
std::string csv_field(std::string_view field) {
    // The apostrophe is added before the check for quoting, so both can apply: =a,b becomes
    // "'=a,b".
    const std::string text =
        !field.empty() && std::string_view("=+-@\t\r").find(field.front()) != std::string_view::npos
            ? "'" + std::string(field)
            : std::string(field);
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (const char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

std::string csv_row(const std::vector<std::string>& fields) {
    std::string row;
    for (std::size_t i = 0; i < fields.size(); ++i) row += (i == 0 ? "" : ",") + csv_field(fields[i]);
    return row + "\r\n";
}

}  // namespace

bool collection_report::add_image(const std::string& path, const digest::image_report& image,
                                  const std::vector<const dat::dat_rom*>& roms) {
    if (roms.empty()) {
        file_rows_.push_back({"unused", path, nullptr, image.size, image.digests.crc32, image.digests.sha1});
        return false;
    }
    bool duplicate = false;
    for (const dat::dat_rom* rom : roms) {
        // emplace leaves an existing path alone, so the first file stays the found one. An image
        // may be new in one list and a duplicate in another; it then gets a row for the second
        // only, and the result is true.
        if (first_file_.emplace(rom, path).second) continue;
        file_rows_.push_back({"duplicate", path, rom, image.size, image.digests.crc32, image.digests.sha1});
        duplicate = true;
    }
    return duplicate;
}

void collection_report::add_unreadable(const std::string& path) {
    file_rows_.push_back({"bad", path, nullptr, 0, {}, {}});
}

std::string collection_report::csv() const {
    std::string text = csv_row({"list", "game", "rom", "size", "crc32", "sha1", "status", "file"});
    const auto list_and_game = [&](const dat::dat_rom& rom) {
        return std::vector<std::string>{dats_.lists()[dats_.list_of(rom)].name, std::string(dats_.game_of(rom))};
    };
    // A game that lists no ROM is missing whatever is read: a row of its own.
    std::size_t next_game = 0;
    // Relies on the ROMs coming in ascending order of game. If they belong to games 0, 0 and 3,
    // games 1 and 2 are written just before the third ROM, and those from 4 on by the call after
    // the loop.
    const auto games_without_roms_up_to = [&](std::size_t end) {
        for (; next_game < end; ++next_game)
            text += csv_row({dats_.lists()[dats_.list_of_game(next_game)].name, std::string(dats_.game(next_game)), "",
                             "", "", "", "missing", ""});
    };
    for (const dat::dat_rom& rom : dats_.roms()) {
        games_without_roms_up_to(rom.game);
        next_game = rom.game + std::size_t{1};
        const auto found = first_file_.find(&rom);
        std::vector<std::string> row = list_and_game(rom);
        row.insert(row.end(),
                   {std::string(dats_.name_of(rom)), std::to_string(rom.size), dat::crc32_text(rom).value_or(""),
                    dat::sha1_text(rom).value_or(""), found == first_file_.end() ? "missing" : "found",
                    found == first_file_.end() ? "" : found->second});
        text += csv_row(row);
    }
    games_without_roms_up_to(dats_.game_count());
    for (const file_row& file : file_rows_) {
        std::vector<std::string> row = file.rom ? list_and_game(*file.rom) : std::vector<std::string>{"", ""};
        // Unused and unreadable files have no ROM, so their list, game and name are blank. The
        // status is compared as a string_view, since comparing the bare pointers would compare
        // addresses.
        row.insert(row.end(), {file.rom ? std::string(dats_.name_of(*file.rom)) : "",
                               file.status == std::string_view("bad") ? "" : std::to_string(file.size), file.crc32,
                               file.sha1, file.status, file.path});
        text += csv_row(row);
    }
    return text;
}

}  // namespace collection
