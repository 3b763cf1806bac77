#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dat/dat_limits.h"
#include "dat/dat_sink.h"
#include "digest/image_digest.h"
#include "platform/status.h"

namespace dat {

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
    // The MD5 and SHA-256 the list gives, in lowercase hex among the names (empty where none or
    // not well formed): nothing is matched by them, and the fixdat writes them as the list gave
    // them.
    name_span md5, sha256;
};

// One dump list as its header names it (the file's name where it names none), and where its
// games lie among the games of a dat_list.
struct dat_source {
    std::string name;
    std::string version;
    std::uint32_t first_game = 0;
    std::uint32_t games = 0;
};

// A ROM's CRC32 (8) and SHA-1 (40) as lower-case hex digits, where its list gives them.
std::optional<std::string> crc32_text(const dat_rom& rom);
std::optional<std::string> sha1_text(const dat_rom& rom);

// The ROMs of one or more dump lists, and the games they belong to.
class dat_list : public dat_sink {
   public:
    // Adds the games of a DAT file in Logiqx XML or clrmamepro text (told apart by what it holds),
    // or of the DAT files inside a zip or 7z archive. What is wrong is told as "FILE:LINE: reason",
    // or "FILE: reason" for the file as a whole; a list that does not read as one is corrupt.
    platform::Status add_file(const std::string& path);
    // Adds the games of a DAT's text in either format; what is wrong is corrupt, at its line.
    platform::Status add_text(std::string_view text);

    // Told, before a list's text is read, how much memory reading it may take: the owner of the
    // process's memory limit raises it by that much.
    void allow_memory_with(std::function<void(std::uint64_t bytes)> allow) { allow_memory_ = std::move(allow); }

    platform::Status name_list(std::string_view name) override { return header_field(pending_.name, "name", name); }
    platform::Status version_list(std::string_view version) override {
        return header_field(pending_.version, "version", version);
    }
    platform::Status add_game(std::string_view name, const game_relation& relation) override;
    platform::Status add_rom(const dat_rom_fields& fields) override;

    // The ROMs an image of size bytes with these digests is, the first of each list that names it,
    // in the lists' order: a ROM is matched by SHA-1 where its list gives one, else by CRC32 and
    // size.
    std::vector<const dat_rom*> matches(const digest::image_digests& digests, std::uint64_t size) const;
    std::string_view game_of(const dat_rom& rom) const { return game(rom.game); }
    std::string_view name_of(const dat_rom& rom) const { return text_of(rom.name); }
    std::string_view md5_of(const dat_rom& rom) const { return text_of(rom.md5); }
    std::string_view sha256_of(const dat_rom& rom) const { return text_of(rom.sha256); }

    // Every ROM, in the lists' order, and so by game.
    const std::vector<dat_rom>& roms() const { return roms_; }

    // The games, in the lists' order.
    std::size_t game_count() const { return games_.size(); }
    std::string_view game(std::size_t index) const { return text_of(games_[index].name); }
    // The name of the game that a game is a clone of, as its list gives it; empty where it is none.
    std::string_view parent(std::size_t index) const { return text_of(games_[index].parent); }
    // The game's id, and its parent's, where its list gives them by id; empty where not.
    std::string_view id(std::size_t index) const { return text_of(games_[index].id); }
    std::string_view parent_id(std::size_t index) const { return text_of(games_[index].parent_id); }

    // The lists in the order they were added, and the one that gives a ROM.
    const std::vector<dat_source>& lists() const { return lists_; }
    std::size_t list_of(const dat_rom& rom) const { return list_of_game(rom.game); }
    std::size_t list_of_game(std::size_t game) const;

   private:
    std::string_view text_of(const name_span& span) const {
        return std::string_view(names_).substr(span.at, span.length);
    }
    name_span stored(std::string_view name);
    static platform::Status header_field(std::string& field, std::string_view what, std::string_view value);

    // The games of one text, its indexes left for index_new_roms.
    platform::Status read_text(std::string_view text);
    void allow_memory(std::uint64_t bytes) const;
    // Sorts the index entries added since the last call and merges them with the earlier ones, so
    // that a file of many lists is sorted once: the first ROM of a key comes first among its equals.
    void index_new_roms();

    platform::Status add_loose_file(const std::string& path);
    platform::Status add_archive(const std::string& path);
    // Ends the reading of one list's text: its source is kept, or the reason it cannot be used.
    platform::Status close_list(std::size_t first_game, std::size_t first_rom);
    // A list whose header gives no name is known by its file's name.
    void name_unnamed_list(const std::string& path);

    std::function<void(std::uint64_t)> allow_memory_;
    dat_source pending_;  // the header of the list being read
    std::vector<dat_source> lists_;
    std::string names_;  // the games' and ROMs' names, one after another
    std::vector<dat_rom> roms_;
    struct game_names {
        name_span name, parent, id, parent_id;
    };
    std::vector<game_names> games_;
    // Indexes into roms_, sorted by key: by SHA-1 for the ROMs that give one, by CRC32 and size
    // for the others. Made once and searched a few times, they are sorted arrays, which a large
    // list fills far faster than hash tables.
    std::vector<std::pair<sha1_bytes, std::uint32_t>> by_sha1_;
    std::vector<std::pair<std::pair<std::uint32_t, std::uint64_t>, std::uint32_t>> by_crc32_and_size_;
    std::size_t indexed_by_sha1_ = 0, indexed_by_crc32_and_size_ = 0;
};

}  // namespace dat
