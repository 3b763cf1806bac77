#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/status.h"
#include "verify/image_digest.h"

namespace verify {

using sha1_bytes = std::array<std::uint8_t, 20>;

// Where a name lies in a dat_list's store of names.
struct name_span {
    std::uint64_t at = 0;
    std::uint32_t length = 0;
};

// One ROM of a known-good dump list: its game and the name the list gives it.
struct dat_rom {
    std::uint32_t game = 0;  // index into dat_list::games()
    name_span name;
    std::uint64_t size = 0;
    std::optional<std::uint32_t> crc32;
    std::optional<sha1_bytes> sha1;
};

// A rom item of a DAT as its file gives it, each field as written (nullopt where it is missing).
struct dat_rom_fields {
    std::string_view name;
    std::optional<std::string_view> size, crc32, sha1;
};

// One dump list as its header names it (the file's name where it names none), and where its
// games lie among the games of a dat_list.
struct dat_source {
    std::string name;
    std::string version;
    std::uint32_t first_game = 0;
    std::uint32_t games = 0;
};

// Why a DAT's text cannot be read, and the line where (0: the text as a whole).
struct dat_problem {
    std::size_t line = 0;
    std::string reason;
};

// A value from a DAT shown in a message: in single quotes, cut short where it is long.
std::string quoted_value(std::string_view value);

// No DAT file is larger: a larger one is refused before it is read.
inline constexpr std::uint64_t largest_dat = std::uint64_t{1} << 30;
inline constexpr const char* dat_too_large = "larger than 1 GiB, which no DAT file is";

// The ROMs of one or more dump lists, and the games they belong to.
class dat_list {
   public:
    // Adds the games of a DAT file in Logiqx XML or clrmamepro text (told apart by what it holds),
    // or of the DAT files inside a zip or 7z archive. What is wrong is told as "FILE:LINE: reason",
    // or "FILE: reason" for the file as a whole; a list that does not read as one is corrupt.
    platform::Status add_file(const std::string& path);
    // Adds the games of a DAT's text in either format.
    std::optional<dat_problem> add_text(std::string_view text);

    // What the formats' readers hand over: the list's name and version from its header, a game,
    // then the ROMs of the game added last. A rom whose fields cannot be what they claim is
    // refused with the reason.
    void name_list(std::string_view name) { pending_.name = name; }
    void version_list(std::string_view version) { pending_.version = version; }
    void add_game(std::string_view name);
    std::optional<std::string> add_rom(const dat_rom_fields& fields);

    // How far the list is filled, to go back to when a reading is to be done again.
    struct size_mark {
        std::size_t names, roms, games, by_sha1, by_crc32_and_size;
    };
    size_mark mark() const {
        return {names_.size(), roms_.size(), games_.size(), by_sha1_.size(), by_crc32_and_size_.size()};
    }
    void roll_back(const size_mark& mark);

    // The ROM an image of size bytes with these digests is: by SHA-1 where the list gives one,
    // else by CRC32 and size.
    const dat_rom* match(const image_digests& digests, std::uint64_t size) const;
    std::string_view game_of(const dat_rom& rom) const { return game(rom.game); }
    std::string_view name_of(const dat_rom& rom) const { return text_of(rom.name); }

    // The games, in the lists' order.
    std::size_t game_count() const { return games_.size(); }
    std::string_view game(std::size_t index) const { return text_of(games_[index]); }

    // The lists in the order they were added, and the one that gives a ROM.
    const std::vector<dat_source>& lists() const { return lists_; }
    std::size_t list_of(const dat_rom& rom) const;

   private:
    std::string_view text_of(const name_span& span) const {
        return std::string_view(names_).substr(span.at, span.length);
    }
    name_span stored(std::string_view name);
    // Room for the games and ROMs that a text of this size may hold at the most, so that a large
    // list is not copied as it grows; room never used costs no memory, only addresses.
    void reserve_for(std::size_t text_size);

    // Sorts the indexes after a text is added: the first ROM of a key comes first among its equals.
    void sort_indexes();

    // Ends the reading of one list's text: its source is kept, or the reason it cannot be used.
    std::optional<dat_problem> close_list(std::size_t first_game, std::size_t first_rom);
    // A list whose header gives no name is known by its file's name.
    void name_unnamed_list(const std::string& path);

    dat_source pending_;  // the header of the list being read
    std::vector<dat_source> lists_;
    std::string names_;  // the games' and ROMs' names, one after another
    std::vector<dat_rom> roms_;
    std::vector<name_span> games_;
    // Indexes into roms_, sorted by key: by SHA-1 for the ROMs that give one, by CRC32 and size
    // for the others. Made once and searched a few times, they are sorted arrays, which a large
    // list fills far faster than hash tables.
    std::vector<std::pair<sha1_bytes, std::uint32_t>> by_sha1_;
    std::vector<std::pair<std::pair<std::uint32_t, std::uint64_t>, std::uint32_t>> by_crc32_and_size_;
};

}  // namespace verify
