/*
 * Fills a dat_list from dump list files, or from archives that hold them, and finds the ROM that
 * an image's digests belong to. add_file gets the text and add_text picks the format's reader,
 * which hands games and ROMs back to the same list, so a ROM goes to the game added last. add_rom
 * checks the fields and indexes the ROM by SHA-1, or by CRC32 and size where it has no SHA-1;
 * match searches the two indexes in that order.
 */
#include "verify/dat_file.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>

#include "platform/atomic_file.h"
#include "verify/archive_images.h"
#include "verify/clrmamepro_dat.h"
#include "verify/logiqx_dat.h"

namespace verify {
namespace {

constexpr std::string_view not_a_dat = "not a DAT file (neither Logiqx XML nor clrmamepro text)";

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The bytes of a hex text of exactly 2 * N digits, in either case.
template <std::size_t N>
std::optional<std::array<std::uint8_t, N>> hex_bytes(std::string_view text) {
    if (text.size() != 2 * N) return std::nullopt;
    std::array<std::uint8_t, N> bytes{};
    for (std::size_t i = 0; i < N; ++i) {
        const int high = hex_digit(text[2 * i]), low = hex_digit(text[2 * i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        // "1F" gives high 1 and low 15, so the byte is 1 * 16 + 15 = 31.
        bytes[i] = static_cast<std::uint8_t>(high * 16 + low);
    }
    return bytes;
}

std::optional<std::uint32_t> crc32_of(std::string_view hex) {
    const auto bytes = hex_bytes<4>(hex);
    if (!bytes) return std::nullopt;
    // The first pair of digits is the highest byte: "0000012C" gives 300. The casts come before
    // the shifts because a byte of 0x80 or more, promoted to int, would be shifted into the sign
    // bit.
    return static_cast<std::uint32_t>((*bytes)[0]) << 24 | static_cast<std::uint32_t>((*bytes)[1]) << 16 |
           static_cast<std::uint32_t>((*bytes)[2]) << 8 | (*bytes)[3];
}

std::optional<std::uint64_t> number_of(std::string_view text) {
    // The limit of 19 digits keeps value from overflowing: 9999999999999999999 is below 2^64,
    // while some numbers of 20 digits are not.
    if (text.empty() || text.size() > 19) return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return value;
}

// A value from a file shown in a message, cut short where it is long.
std::string shown(std::string_view value) {
    constexpr std::size_t longest = 48;
    return "'" + std::string(value.substr(0, longest)) + (value.size() > longest ? "...'" : "'");
}

// Below 4 GiB the size fits beside the CRC32 and the mix is zero, so no two pairs share a key.
// Larger sizes lose their upper bits in the shift and may collide, which is why match compares
// both values again.
std::uint64_t crc32_and_size(std::uint32_t crc32, std::uint64_t size) {
    // Sizes of ROMs fit in 32 bits many times over; a mix keeps larger ones apart as well.
    return (size << 32 | crc32) ^ (size >> 32) * 0x9E3779B97F4A7C15ull;
}

std::string located(const std::string& file, const dat_problem& problem) {
    return problem.line == 0 ? file + ": " + problem.reason
                             : file + ":" + std::to_string(problem.line) + ": " + problem.reason;
}

}  // namespace

// The bytes of a SHA-1 are spread evenly already, so the first of them serve as the hash without
// more mixing.
std::size_t dat_list::sha1_hash::operator()(const sha1_bytes& sha1) const {
    std::size_t value = 0;
    std::memcpy(&value, sha1.data(), sizeof value);
    return value;
}

std::optional<std::string> dat_list::add_file(const std::string& path) {
    if (is_archive_name(path)) {
        bool found = false;
        std::optional<std::string> failure;
        const platform::Status read =
            archive_dats(path, [&](const std::string& entry, const platform::Status& status, std::string_view text) {
                found = true;
                const std::string name = path + ":" + entry;
                // The first failure is the one reported. Later entries are passed over, and what
                // was added before it stays in the list.
                if (failure) return;
                if (!status)
                    failure = name + ": " + status.reason;
                else if (auto problem = add_text(text))
                    failure = located(name, *problem);
            });
        if (!read) return path + ": " + read.reason;
        if (failure) return failure;
        if (!found) return path + ": holds no DAT file";
        return std::nullopt;
    }
    struct stat info {};
    // Asked before the content is read into memory. Where stat fails or the path is no regular
    // file, read_whole_file decides.
    if (::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && static_cast<std::uint64_t>(info.st_size) > largest_dat)
        return path + ": larger than 1 GiB, which no DAT file is";
    std::string content;
    if (const platform::Status read = platform::read_whole_file(path, content); !read) return path + ": " + read.reason;
    if (auto problem = add_text(content)) return located(path, *problem);
    return std::nullopt;
}

std::optional<dat_problem> dat_list::add_text(std::string_view text) {
    std::string_view body = text;
    // The byte order mark is skipped only to tell the formats apart; the readers get the text with
    // the mark.
    if (body.starts_with("\xEF\xBB\xBF")) body.remove_prefix(3);
    const auto first = body.find_first_not_of(" \t\r\n");
    if (first != std::string_view::npos && body[first] == '<') return read_logiqx(text, *this);
    if (looks_like_clrmamepro(text)) return read_clrmamepro(text, *this);
    return dat_problem{0, std::string(not_a_dat)};
}

void dat_list::add_game(std::string_view name) { games_.emplace_back(name); }

// The refusals all return before the indexes and roms_ change, so a refused ROM leaves the list as
// it was.
std::optional<std::string> dat_list::add_rom(const dat_rom_fields& fields) {
    if (games_.empty()) return "a rom outside a game";
    if (!fields.size) return "a rom without a size";
    dat_rom rom;
    rom.game = games_.size() - 1;
    rom.name = fields.name;
    const auto size = number_of(*fields.size);
    if (!size) return "a rom size that is not a number: " + shown(*fields.size);
    rom.size = *size;
    if (fields.crc32) {
        rom.crc32 = crc32_of(*fields.crc32);
        if (!rom.crc32) return "a CRC32 that is not 8 hex digits: " + shown(*fields.crc32);
    }
    if (fields.sha1) {
        rom.sha1 = hex_bytes<20>(*fields.sha1);
        if (!rom.sha1) return "a SHA-1 that is not 40 hex digits: " + shown(*fields.sha1);
    }
    // roms_.size() is the index that the push_back below gives this ROM, so it must follow
    // directly. A ROM with a SHA-1 is not found by its CRC32, and one with neither is stored but
    // never matched.
    if (rom.sha1)
        by_sha1_.emplace(*rom.sha1, roms_.size());
    else if (rom.crc32)
        by_crc32_.emplace(crc32_and_size(*rom.crc32, rom.size), roms_.size());
    roms_.push_back(std::move(rom));
    return std::nullopt;
}

// The result points into roms_ and may dangle once another ROM is added; null means that no ROM
// matches.
const dat_rom* dat_list::match(const image_digests& digests, std::uint64_t size) const {
    if (const auto sha1 = hex_bytes<20>(digests.sha1))
        if (const auto found = by_sha1_.find(*sha1); found != by_sha1_.end()) return &roms_[found->second];
    if (const auto crc32 = crc32_of(digests.crc32)) {
        if (const auto found = by_crc32_.find(crc32_and_size(*crc32, size)); found != by_crc32_.end()) {
            const dat_rom& rom = roms_[found->second];
            if (rom.crc32 == crc32 && rom.size == size) return &rom;
        }
    }
    return nullptr;
}

}  // namespace verify
