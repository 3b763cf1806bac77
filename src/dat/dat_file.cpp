/*
 * Loads dump lists, from loose files, archives or text in memory, and finds the ROMs that match an
 * image's digests. A text is told apart by its opening and handed to a format reader, which calls
 * back into the dat_list as its sink: add_game appends a game, add_rom hangs a ROM on the game
 * added last, and close_list then records which run of games the list holds. Names go into one
 * shared string and are referred to by offset. New ROMs join the tail of an index as they are
 * read, and index_new_roms must sort that tail in before matches can search it by bisection.
 */
#include "dat/dat_file.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <tuple>

#include "archive/archive_reader.h"
#include "dat/archive_lists.h"
#include "dat/clrmamepro_dat.h"
#include "dat/logiqx_dat.h"
#include "platform/mapped_file.h"
#include "platform/path.h"
#include "text/text_case.h"

namespace dat {
namespace {

// Gives -1 for a character that is no hex digit, so callers test for a negative value; 'b' and 'B'
// both give 11.
int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The bytes of a hex text of exactly 2 * N digits, in either case.
template <std::size_t N>
std::optional<std::array<std::uint8_t, N>> hex_bytes(std::string_view text) {
    // The length is checked first, so the loop can read two characters per byte without a bounds
    // check of its own.
    if (text.size() != 2 * N) return std::nullopt;
    std::array<std::uint8_t, N> bytes{};
    for (std::size_t i = 0; i < N; ++i) {
        const int high = hex_digit(text[2 * i]), low = hex_digit(text[2 * i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        bytes[i] = static_cast<std::uint8_t>(high * 16 + low);
    }
    return bytes;
}

// The first two digits become the highest byte, so the number equals the hex as written:
// "0000abcd" gives 0xabcd. Fewer than eight digits are refused, not padded.
std::optional<std::uint32_t> crc32_of(std::string_view hex) {
    const auto bytes = hex_bytes<4>(hex);
    if (!bytes) return std::nullopt;
    return static_cast<std::uint32_t>((*bytes)[0]) << 24 | static_cast<std::uint32_t>((*bytes)[1]) << 16 |
           static_cast<std::uint32_t>((*bytes)[2]) << 8 | (*bytes)[3];
}

// Takes decimal digits alone: an empty text, a sign or a blank gives nullopt. Nineteen digits
// reach at most 9999999999999999999, which still fits in 64 bits, so the sum below cannot
// overflow.
std::optional<std::uint64_t> number_of(std::string_view text) {
    if (text.empty() || text.size() > 19) return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return value;
}

// Writes the high half of each byte first, so 0xaf becomes "af" and leading zeros are kept.
std::string hex_of(const std::uint8_t* bytes, std::size_t length) {
    constexpr const char* digits = "0123456789abcdef";
    std::string hex;
    for (std::size_t i = 0; i < length; ++i) hex.append({digits[bytes[i] >> 4], digits[bytes[i] & 15]});
    return hex;
}

// Puts the place between file and reason when there is one, as in "a.dat:12: reason", and leaves
// it out when the problem concerns the whole text.
std::string located(const std::string& file, const platform::Status& problem) {
    return problem.place().empty() ? file + ": " + problem.reason()
                                   : file + ":" + problem.place() + ": " + problem.reason();
}

}  // namespace

std::optional<std::string> crc32_text(const dat_rom& rom) {
    if (!rom.crc32) return std::nullopt;
    // Highest byte first, the reverse of crc32_of, whatever the machine's byte order: 0x1a comes
    // out as "0000001a".
    const std::array<std::uint8_t, 4> bytes{
        static_cast<std::uint8_t>(*rom.crc32 >> 24), static_cast<std::uint8_t>(*rom.crc32 >> 16),
        static_cast<std::uint8_t>(*rom.crc32 >> 8), static_cast<std::uint8_t>(*rom.crc32)};
    return hex_of(bytes.data(), bytes.size());
}

std::optional<std::string> sha1_text(const dat_rom& rom) {
    if (!rom.sha1) return std::nullopt;
    return hex_of(rom.sha1->data(), rom.sha1->size());
}

platform::Status dat_list::add_file(const std::string& path) {
    const platform::Status added = archives::is_archive_name(path) ? add_archive(path) : add_loose_file(path);
    // Runs even after a failure, for an archive may have yielded good lists before the bad one,
    // and their index entries must be sorted too.
    index_new_roms();
    return added;
}

platform::Status dat_list::add_loose_file(const std::string& path) {
    const platform::mapped_file file(path, largest_dat, dat_too_large);
    // The status is checked before the bytes are used; the path is put in front of the reason here
    // because located, which does so for problems in the text, is not reached.
    if (!file.status()) return file.status().with_reason(path + ": " + file.status().reason());
    // The mapped text is a third of what the list may take.
    allow_memory(file.bytes().size() * (list_memory_factor - 1));
    if (auto problem = read_text(file.bytes()); !problem) return platform::Status::corrupt(located(path, problem));
    name_unnamed_list(path);
    return platform::Status::success();
}

platform::Status dat_list::add_archive(const std::string& path) {
    bool found = false;
    platform::Status failure;
    // What the archive's reading takes counts towards what its lists may take, for they are read
    // into memory one after another once it is open.
    std::uint64_t allowed = archives::archive_reader_memory, needed = 0;
    allow_memory(allowed);
    // Raises the limit only by what exceeds the amount already granted. With 100 granted at first,
    // texts of 20 and 30 need 60, which asks for nothing, then 150, which asks for 50 more.
    const auto allow = [&](std::uint64_t size) {
        needed += size * list_memory_factor;
        if (needed <= allowed) return;
        allow_memory(needed - allowed);
        allowed = needed;
    };
    const auto add = [&](const std::string& entry, const platform::Status& status, std::string_view text) {
        found = true;
        const std::string name = path + ":" + entry;
        // Only the first failure is kept, and the entries after it are not read. Since found is
        // set before this, a failed entry is not reported as an archive without DAT files.
        if (!failure) return;
        if (!status)
            failure = status.with_reason(name + ": " + status.reason());
        else if (auto problem = read_text(text); !problem)
            failure = platform::Status::corrupt(located(name, problem));
        else
            name_unnamed_list(entry);
    };
    platform::Status read;
    // read_text turns its own lack of memory into a status; this catches what runs out outside it,
    // while the archive is being read.
    try {
        read = archive_dats(path, allow, add);
    } catch (const std::bad_alloc&) {
        return platform::Status::too_large(path + ": " + std::string(list_out_of_memory));
    }
    // A failure of the archive itself is told before that of an entry, and the lack of any DAT
    // only when both went well.
    if (!read) return read.with_reason(path + ": " + read.reason());
    if (!failure) return failure;
    if (!found) return platform::Status::not_found(path + ": holds no DAT file");
    return platform::Status::success();
}

void dat_list::allow_memory(std::uint64_t bytes) const {
    if (allow_memory_) allow_memory_(bytes);
}

// Must follow a successful read_text, which has just pushed the list this names; lists_ may
// otherwise be empty, or its last entry another list.
void dat_list::name_unnamed_list(const std::string& path) {
    if (!lists_.back().name.empty()) return;
    lists_.back().name = platform::split_path(path).name;
}

// Gives an offset instead of a view, because appending may move the string's buffer and would
// leave earlier views dangling. An empty name gives a span of length 0, which reads back as empty.
name_span dat_list::stored(std::string_view name) {
    const name_span span{names_.size(), static_cast<std::uint32_t>(name.size())};
    names_.append(name);
    return span;
}

platform::Status dat_list::header_field(std::string& field, std::string_view what, std::string_view value) {
    if (value.size() > largest_name)
        return platform::Status::corrupt("the list's " + std::string(what) + " is " + std::string(name_too_long));
    field = value;
    return {};
}

platform::Status dat_list::add_text(std::string_view text) {
    auto problem = read_text(text);
    index_new_roms();
    return problem;
}

platform::Status dat_list::read_text(std::string_view text) {
    // Clears any header fields that a reading which failed midway left behind, so they do not pass
    // to this list.
    pending_ = {};
    const std::size_t first_game = games_.size(), first_rom = roms_.size();
    std::string_view body = text;
    if (body.starts_with("\xEF\xBB\xBF")) body.remove_prefix(3);
    // The byte-order mark and blanks are skipped only to peek at the first character; the readers
    // are given the whole text.
    const auto first = body.find_first_not_of(" \t\r\n");
    try {
        // A leading '<' settles for XML without trying the other format. A text that is empty or
        // blank has no first character and so falls to the clrmamepro test.
        const auto problem = first != std::string_view::npos && body[first] == '<' ? read_logiqx(text, *this)
                             : looks_like_clrmamepro(text)                         ? read_clrmamepro(text, *this)
                                                           : platform::Status::corrupt(std::string(not_a_dat));
        if (!problem) return problem;
        return close_list(first_game, first_rom);
    } catch (const std::bad_alloc&) {
        return platform::Status::corrupt(std::string(list_out_of_memory));
    }
}

platform::Status dat_list::close_list(std::size_t first_game, std::size_t first_rom) {
    // A list of no ROMs would verify nothing: it is the wrong file, or a damaged one.
    if (roms_.size() == first_rom) return platform::Status::corrupt("the list names no ROM");
    // With 10 games before this text and 14 after it, the list gets first_game 10 and games 4.
    // Lists are pushed in this order, which keeps first_game ascending for list_of_game.
    pending_.first_game = static_cast<std::uint32_t>(first_game);
    pending_.games = static_cast<std::uint32_t>(games_.size() - first_game);
    lists_.push_back(std::move(pending_));
    pending_ = {};
    return {};
}

// Finds the first list that starts after the game and steps back one. With lists starting at games
// 0, 3 and 7, game 5 stops at the third and gives index 1.
std::size_t dat_list::list_of_game(std::size_t game) const {
    const auto after =
        std::upper_bound(lists_.begin(), lists_.end(), game,
                         [](std::size_t wanted, const dat_source& list) { return wanted < list.first_game; });
    return static_cast<std::size_t>(after - lists_.begin()) - 1;
}

namespace {

// Sorts the entries from sorted on by key and merges them with the sorted ones before them.
template <typename Index>
void merge_new_entries(Index& index, std::size_t& sorted) {
    const auto by_key = [](const auto& a, const auto& b) { return a.first < b.first; };
    const auto new_entries = index.begin() + static_cast<std::ptrdiff_t>(sorted);
    // Both steps are stable, and the older entries are the first range of the merge, so equal keys
    // stay in the order their ROMs were added.
    std::stable_sort(new_entries, index.end(), by_key);
    std::inplace_merge(index.begin(), new_entries, index.end(), by_key);
    sorted = index.size();
}

}  // namespace

void dat_list::index_new_roms() {
    merge_new_entries(by_sha1_, indexed_by_sha1_);
    merge_new_entries(by_crc32_and_size_, indexed_by_crc32_and_size_);
}

platform::Status dat_list::add_game(std::string_view name, const game_relation& relation) {
    if (name.size() > largest_name) return platform::Status::corrupt("a game name " + std::string(name_too_long));
    if (relation.parent.size() > largest_name)
        return platform::Status::corrupt("a game's cloneof " + std::string(name_too_long));
    if (relation.id.size() > largest_name || relation.parent_id.size() > largest_name)
        return platform::Status::corrupt("a game's id " + std::string(name_too_long));
    // Nothing is stored until all four lengths have passed, so a refused game leaves no text
    // behind in the names.
    const name_span stored_name = stored(name);
    const name_span parent = stored(relation.parent);
    const name_span id = stored(relation.id);
    games_.push_back({stored_name, parent, id, stored(relation.parent_id)});
    return {};
}

platform::Status dat_list::add_rom(const dat_rom_fields& fields) {
    if (games_.empty()) return platform::Status::corrupt("a rom outside a game");
    if (!fields.size) return platform::Status::corrupt("a rom without a size");
    if (fields.name.size() > largest_name) return platform::Status::corrupt("a rom name " + std::string(name_too_long));
    dat_rom rom;
    // A ROM carries no game of its own in the fields; it belongs to the last game added, so the
    // reader must add the game first.
    rom.game = static_cast<std::uint32_t>(games_.size() - 1);
    const auto size = number_of(*fields.size);
    if (!size) return platform::Status::corrupt("a rom size that is not a number: " + quoted_value(*fields.size));
    rom.size = *size;
    // A missing CRC32 or SHA-1 is accepted, but one that is given and malformed refuses the ROM.
    if (fields.crc32) {
        rom.crc32 = crc32_of(*fields.crc32);
        if (!rom.crc32)
            return platform::Status::corrupt("a CRC32 that is not 8 hex digits: " + quoted_value(*fields.crc32));
    }
    if (fields.sha1) {
        rom.sha1 = hex_bytes<20>(*fields.sha1);
        if (!rom.sha1)
            return platform::Status::corrupt("a SHA-1 that is not 40 hex digits: " + quoted_value(*fields.sha1));
    }
    // Nothing is matched by them, so a digest that is not one is passed over, as lists were read
    // before they were kept.
    for (const auto& [given, kept, digits] :
         {std::tuple(fields.md5, &rom.md5, std::size_t{32}), std::tuple(fields.sha256, &rom.sha256, std::size_t{64})})
        if (given && given->size() == digits &&
            std::all_of(given->begin(), given->end(), [](char c) { return hex_digit(c) >= 0; }))
            *kept = stored(text::folded(*given));
    rom.name = stored(fields.name);
    // This is the position the ROM takes once it is pushed below, so nothing may be added to roms_
    // in between.
    const auto index = static_cast<std::uint32_t>(roms_.size());
    // Each ROM enters at most one index. One with both digests is found by SHA-1 alone, so an
    // image that shares only its CRC32 and size does not match it; one with neither is kept but
    // never matched.
    if (rom.sha1)
        by_sha1_.emplace_back(*rom.sha1, index);
    else if (rom.crc32)
        by_crc32_and_size_.emplace_back(std::pair(*rom.crc32, rom.size), index);
    roms_.push_back(std::move(rom));
    return {};
}

namespace {

// Appends the ROMs that index gives for key.
template <typename Index, typename Key>
void add_equals(const Index& index, const Key& key, std::vector<std::uint32_t>& found) {
    // Starts at the first entry not below the key and walks on while the key is equal, so an
    // absent key adds nothing. The index must be sorted.
    auto at = std::lower_bound(index.begin(), index.end(), key,
                               [](const auto& entry, const Key& wanted) { return entry.first < wanted; });
    for (; at != index.end() && at->first == key; ++at) found.push_back(at->second);
}

}  // namespace

std::vector<const dat_rom*> dat_list::matches(const digest::image_digests& digests, std::uint64_t size) const {
    std::vector<std::uint32_t> found;
    // A digest text that is empty or malformed gives nullopt, and its index is then not searched.
    if (const auto sha1 = hex_bytes<20>(digests.sha1)) add_equals(by_sha1_, *sha1, found);
    if (const auto crc32 = crc32_of(digests.crc32)) add_equals(by_crc32_and_size_, std::pair(*crc32, size), found);
    // ROMs stand in the lists' order.
    std::sort(found.begin(), found.end());
    std::vector<const dat_rom*> first_of_each;
    // After the sort, ROMs of one list stand next to each other, so comparing with the last one
    // kept is enough: ROMs 2 and 5 of one list and 9 of the next give 2 and 9. The pointers lead
    // into roms_ and hold only until more ROMs are added.
    for (const std::uint32_t index : found)
        if (first_of_each.empty() || list_of(*first_of_each.back()) != list_of(roms_[index]))
            first_of_each.push_back(&roms_[index]);
    return first_of_each;
}

}  // namespace dat
