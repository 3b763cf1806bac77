#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "dat/dat_file.h"
#include "digest/verify_file.h"

namespace collection {

// What a verify run found, a row for each thing a collector acts on: each ROM of each list, found
// (with the first file that is it) or missing; then each file read that is another copy of a ROM
// a file before it is (duplicate), that no list names (unused) or that could not be read (bad).
class collection_report {
   public:
    explicit collection_report(const dat::dat_list& dats) : dats_(dats) {}

    // A file or entry read, and the ROM it is in each list that names it; returns whether another
    // file was already one of them (a duplicate, however many lists name it).
    bool add_image(const std::string& path, const digest::image_report& image,
                   const std::vector<const dat::dat_rom*>& roms);
    void add_unreadable(const std::string& path);

    // The rows as CSV (RFC 4180): a header row, then list, game, rom, size, crc32, sha1, status
    // and file; CR LF ends each row.
    std::string csv() const;

   private:
    struct file_row {
        const char* status;
        std::string path;
        const dat::dat_rom* rom = nullptr;
        std::uint64_t size = 0;
        std::string crc32, sha1;
    };

    const dat::dat_list& dats_;
    std::unordered_map<const dat::dat_rom*, std::string> first_file_;
    std::vector<file_row> file_rows_;
};

}  // namespace collection
