#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "collection/game_titles.h"
#include "collection/saved_games.h"
#include "dat/dat_file.h"
#include "digest/verify_file.h"

namespace report {

// What a verify run found, a row for each thing a collector acts on. First each ROM of each game a
// list wants, found (with the first file that is it) or missing: under rules, the games found and
// kept, and those that titles.missing wants. Then a row for each other file read, one for each
// list it concerns or one alone: another copy of a ROM a file before it is (duplicate), a game
// left out (excluded), a version of a title that another in its folder ranks before (not kept), a
// file no list names (unused) or that could not be read (bad), and the other files of the folders:
// saved games, companions and files that are no images, by add_file.
class collection_report {
   public:
    collection_report(const dat::dat_list& dats, const collection::game_titles& titles)
        : dats_(dats), titles_(titles) {}

    // A file or entry read in folder, and the ROM it is in each list that names it; returns
    // whether another file was already one of them (a duplicate, however many lists name it).
    bool add_image(const std::string& path, const std::string& folder, const digest::image_report& image,
                   const std::vector<const dat::dat_rom*>& roms);
    void add_unreadable(const std::string& path);
    // Another file of a folder read, with its status: "companion" (MSU-1 data, a patch) or "not an
    // image".
    void add_file(const std::string& path, const char* status);
    // A saved game: "orphaned save", "save size differs", or a companion of the image that claims it.
    void add_save(const collection::save_finding& save);

    // The rows as CSV (RFC 4180): a header row, then list, game, rom, size, crc32, sha1, status
    // and file; CR LF ends each row.
    std::string csv() const;

   private:
    struct file_row {
        const char* status;  // nullptr for the first file of a ROM: found where kept, else not kept
        std::string path;
        const dat::dat_rom* rom = nullptr;
        std::uint64_t size = 0;
        std::string crc32, sha1;
        std::string folder;
    };
    // For each first file of a ROM (by its row), whether it is kept: the version of its title
    // that ranks first among those of its folder.
    std::vector<bool> kept_rows() const;

    const dat::dat_list& dats_;
    const collection::game_titles& titles_;
    std::unordered_map<const dat::dat_rom*, std::size_t> first_file_;  // its row
    std::vector<file_row> file_rows_;
};

}  // namespace report
