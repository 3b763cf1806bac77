/*
 * Collects a row for each file as a run reads it, then sets those rows against the lists to write
 * the CSV. The add methods append to file_rows_, and first_file_ remembers by index the first row
 * of each ROM, so rows must not be removed or reordered. Whether a first file is kept depends on
 * the other files of its folder, so it is left open until csv() asks kept_rows(). csv() changes
 * nothing: call it once all files are added, as it reports what is there at that moment.
 */
#include "report/collection_report.h"

#include <string_view>
#include <utility>

#include "renaming/leftovers.h"

namespace report {
namespace {

// A field as RFC 4180 writes it: quoted, its quotes doubled, where it holds a comma, a quote or a
// line end. A spreadsheet runs a cell that begins as a formula does (=, +, -, @, tab, carriage
// return): such a cell begins with a ' instead, which makes it text.
std::string csv_field(std::string_view field) {
    // The ' goes in before quoting is judged, so it ends up inside the quotes: =1,2 becomes '=1,2
    // and is then written "'=1,2".
    const std::string text =
        !field.empty() && std::string_view("=+-@\t\r").find(field.front()) != std::string_view::npos
            ? "'" + std::string(field)
            : std::string(field);
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (const char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

// The comma goes before each field but the first, so an empty field still holds its column.
std::string csv_row(const std::vector<std::string>& fields) {
    std::string row;
    for (std::size_t i = 0; i < fields.size(); ++i) row += (i == 0 ? "" : ",") + csv_field(fields[i]);
    return row + "\r\n";
}

}  // namespace

bool collection_report::add_image(const std::string& path, const std::string& folder, const digest::image_report& image,
                                  const std::vector<const dat::dat_rom*>& roms) {
    // The template for this file's rows, with status and ROM still null. A ROM in two lists gives
    // the file two rows, alike but for those two.
    const file_row row{nullptr, path, nullptr, image.size, image.digests.crc32, image.digests.sha1, folder};
    if (roms.empty()) {
        file_rows_.push_back(row);
        file_rows_.back().status = "unused";
        return false;
    }
    bool duplicate = false;
    for (const dat::dat_rom* rom : roms) {
        file_rows_.push_back(row);
        file_row& added = file_rows_.back();
        added.rom = rom;
        if (titles_.excluded(rom->game)) {
            // Judged before first_file_ is touched, so a file of an excluded game never becomes a
            // ROM's first file and does not make its game count as found.
            added.status = "excluded";
        } else if (!first_file_.emplace(rom, file_rows_.size() - 1).second) {
            // emplace fails where an earlier row already holds this ROM, and that row stays its
            // first file. Where it succeeds, the status stays null and csv() settles it.
            added.status = "duplicate";
            duplicate = true;
        }
    }
    return duplicate;
}

void collection_report::add_unreadable(const std::string& path) { add_file(path, "bad"); }

// The row has no ROM and no digests, and csv() takes the empty crc32 to mean that the file was not
// read, leaving its size blank rather than 0. The status pointer is stored, not its text, so it
// must outlive the report, as a string literal does.
void collection_report::add_file(const std::string& path, const char* status) {
    file_rows_.push_back({status, path, nullptr, 0, {}, {}, {}});
}

void collection_report::add_save(const collection::save_finding& save) {
    switch (save.state) {
        case collection::save_state::orphaned:
            return add_file(save.path, "orphaned save");
        case collection::save_state::size_differs:
            return add_file(save.path, "save size differs");
        case collection::save_state::claimed:
            break;
    }
    add_file(save.path, "companion");  // it goes with its image, as MSU-1 data and patches do
}

// The result runs parallel to file_rows_. Rows that are no first file of a ROM stay true, which
// does no harm as csv() looks at their status first. Without the rule of one game per title, all
// are kept.
std::vector<bool> collection_report::kept_rows() const {
    std::vector<bool> kept(file_rows_.size(), true);
    if (!titles_.rules().one_per_title) return kept;
    std::vector<renaming::placed_image> first_files;
    std::vector<std::size_t> rows;
    for (std::size_t row = 0; row < file_rows_.size(); ++row) {
        if (file_rows_[row].status || !file_rows_[row].rom) continue;
        // first_files and rows grow together, so that fates[i] can be led back to its row through
        // rows[i].
        first_files.push_back({file_rows_[row].folder, file_rows_[row].rom});
        rows.push_back(row);
    }
    const std::vector<renaming::image_fate> fates = renaming::fates_of(first_files, titles_);
    for (std::size_t i = 0; i < fates.size(); ++i)
        if (fates[i].kind == renaming::leftover::not_kept) kept[rows[i]] = false;
    return kept;
}

std::string collection_report::csv() const {
    std::string text = csv_row({"list", "game", "rom", "size", "crc32", "sha1", "status", "file"});
    const auto list_and_game = [&](const dat::dat_rom& rom) {
        return std::vector<std::string>{dats_.lists()[dats_.list_of(rom)].name, std::string(dats_.game_of(rom))};
    };
    const std::vector<bool> kept = kept_rows();
    std::vector<bool> found(dats_.game_count());
    // A game counts as found by any first file, kept or not, so missing() judges by what is there
    // rather than by what won its folder.
    for (const auto& [rom, row] : first_file_) found[rom->game] = true;
    // Under rules, a game has rows where it is found and kept, or wanted; without, every game has.
    const std::vector<bool> wanted = titles_.missing(found);
    const auto has_rows = [&](std::size_t game) { return !titles_.rules().active() || wanted[game]; };
    // A game that lists no ROM is missing whatever is read: a row of its own.
    std::size_t next_game = 0;
    // Relies on the ROMs coming in the order of their games. With ROMs of games 0, 0 and 3, the
    // third makes it write games 1 and 2 as missing.
    const auto games_without_roms_up_to = [&](std::size_t end) {
        for (; next_game < end; ++next_game)
            if (has_rows(next_game))
                text += csv_row({dats_.lists()[dats_.list_of_game(next_game)].name, std::string(dats_.game(next_game)),
                                 "", "", "", "", "missing", ""});
    };
    for (const dat::dat_rom& rom : dats_.roms()) {
        games_without_roms_up_to(rom.game);
        // Moves past this game before the ROM's row can be skipped, or the game would later pass
        // for one that lists no ROM.
        next_game = rom.game + std::size_t{1};
        const auto first = first_file_.find(&rom);
        const bool is_found = first != first_file_.end() && kept[first->second];
        // Three cases: a kept first file gives a found row; a first file not kept gives none here
        // and comes up as not kept below; no first file gives a missing row if the game has rows.
        if (!is_found && !(first == first_file_.end() && has_rows(rom.game))) continue;
        std::vector<std::string> row = list_and_game(rom);
        row.insert(row.end(), {std::string(dats_.name_of(rom)), std::to_string(rom.size),
                               dat::crc32_text(rom).value_or(""), dat::sha1_text(rom).value_or(""),
                               is_found ? "found" : "missing", is_found ? file_rows_[first->second].path : ""});
        text += csv_row(row);
    }
    // Games after the last one with a ROM are still to be written.
    games_without_roms_up_to(dats_.game_count());
    for (std::size_t index = 0; index < file_rows_.size(); ++index) {
        const file_row& file = file_rows_[index];
        if (!file.status && kept[index]) continue;  // its ROM's row names it
        // A null status gets this far just for a first file that was not kept.
        const char* status = file.status ? file.status : "not kept";
        std::vector<std::string> row = file.rom ? list_and_game(*file.rom) : std::vector<std::string>{"", ""};
        // An empty file that was read has a crc32 and shows size 0; an unread one shows a blank.
        const bool read = !file.crc32.empty();
        row.insert(row.end(), {file.rom ? std::string(dats_.name_of(*file.rom)) : "",
                               read ? std::to_string(file.size) : "", file.crc32, file.sha1, status, file.path});
        text += csv_row(row);
    }
    return text;
}

}  // namespace report
