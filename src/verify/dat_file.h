#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "verify/image_digest.h"

namespace verify {

using sha1_bytes = std::array<std::uint8_t, 20>;

// One ROM of a known-good dump list: its game and the name the list gives it.
struct dat_rom {
    std::size_t game = 0;  // index into dat_list::games()
    std::string name;
    std::uint64_t size = 0;
    std::optional<std::uint32_t> crc32;
    std::optional<sha1_bytes> sha1;
};

// A rom item of a DAT as its file gives it, each field as written (nullopt where it is missing).
struct dat_rom_fields {
    std::string_view name;
    std::optional<std::string_view> size, crc32, sha1;
};

// Why a DAT's text cannot be read, and the line where (0: the text as a whole).
struct dat_problem {
    std::size_t line = 0;
    std::string reason;
};

// No DAT file is larger: a larger one is refused before it is read.
inline constexpr std::uint64_t largest_dat = std::uint64_t{1} << 30;

// The ROMs of one or more dump lists, and the games they belong to.
class dat_list {
   public:
    // Adds the games of a DAT file in Logiqx XML or clrmamepro text (told apart by what it holds),
    // or of the DAT files inside a zip or 7z archive. What is wrong is told as "FILE:LINE: reason",
    // or "FILE: reason" for the file as a whole.
    std::optional<std::string> add_file(const std::string& path);
    // Adds the games of a DAT's text in either format.
    std::optional<dat_problem> add_text(std::string_view text);

    // What the formats' readers hand over: a game, then the ROMs of the game added last. A rom
    // whose fields cannot be what they claim is refused with the reason.
    void add_game(std::string_view name);
    std::optional<std::string> add_rom(const dat_rom_fields& fields);

    // The ROM an image of size bytes with these digests is: by SHA-1 where the list gives one,
    // else by CRC32 and size.
    const dat_rom* match(const image_digests& digests, std::uint64_t size) const;
    const std::string& game_of(const dat_rom& rom) const { return games_[rom.game]; }

    // The games, in the lists' order.
    const std::vector<std::string>& games() const { return games_; }

   private:
    struct sha1_hash {
        std::size_t operator()(const sha1_bytes& sha1) const;
    };

    std::vector<dat_rom> roms_;
    std::vector<std::string> games_;
    // Indexes into roms_, the first ROM of a key winning: by SHA-1 for the ROMs that give one,
    // by CRC32 and size for the others.
    std::unordered_map<sha1_bytes, std::size_t, sha1_hash> by_sha1_;
    std::unordered_map<std::uint64_t, std::size_t> by_crc32_;  // by a mix of CRC32 and size
};

}  // namespace verify
