#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace verify {

// One ROM of a known-good dump list (a Logiqx DAT): its game and the name the list gives it.
struct dat_rom {
    std::string game;
    std::string name;
    std::uint64_t size = 0;
    std::string crc32;  // lowercase hex, or empty
    std::string sha1;   // lowercase hex, or empty
};

// The ROMs of one or more DAT files, and the games they belong to.
class dat_list {
   public:
    // Adds the games of a Logiqx DAT (<game> or <machine> elements holding <rom> elements).
    // A file that cannot be read or is not well-formed XML is reported as "FILE:LINE: reason".
    std::optional<std::string> add_file(const std::string& path);

    // The ROM an image is: by SHA-1 where the list gives one, else by CRC32 and size.
    const dat_rom* match(const std::string& sha1, const std::string& crc32, std::uint64_t size) const;

    // The games, in the lists' order, once each.
    const std::vector<std::string>& games() const { return games_; }

   private:
    std::vector<dat_rom> roms_;
    std::vector<std::string> games_;
    // Indexes into roms_, the first ROM of a key winning: by SHA-1 for the ROMs that give one,
    // by CRC32 and size for the others.
    std::unordered_map<std::string, std::size_t> by_sha1_;
    std::unordered_map<std::string, std::size_t> by_crc32_and_size_;
};

}  // namespace verify
