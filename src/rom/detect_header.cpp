/*
 * Picks the most likely header position by points instead of insisting on a valid checksum pair.
 * detect_header works out whether a copier header shifts the image, reads the record and the reset
 * vector at each place that fits in the file, and keeps the one score rates highest. When no place
 * can be read in full, it falls back to findheader.
 */
#include "rom/detect_header.h"

#include <algorithm>
#include <array>

#include "rom/romheader.h"
#include "text/little_endian.h"

namespace loadermod {
namespace {

constexpr std::int64_t copier_header = 0x200;
constexpr std::int32_t valid_pair = 0xFFFF;

struct place {
    std::int64_t at;                   // where the record lies in an image without a copier header
    std::array<std::uint8_t, 2> maps;  // the map modes (fast ROM bit aside) that name this place
};

constexpr std::array<place, 3> places{{{0x7FC0, {0x20, 0x23}}, {0xFFC0, {0x21, 0x2A}}, {0x40FFC0, {0x25, 0x25}}}};

bool valid_pair_in(const header_block& block) {
    return checkpair(std::string_view(block.bytes.data() + 0x1C, 4)) == valid_pair;
}

int score(const header_block& block, const std::array<char, 2>& reset, const place& where, std::int64_t image_size) {
    const romheader record = readheader(block);
    int points = 0;
    // Clears the 0x10 bit, so that 0x30 and 0x20 both match 0x20.
    const std::uint8_t map = record.mapmode & 0xEF;
    if (map == where.maps[0] || map == where.maps[1] || (where.at == 0x7FC0 && map == 0x22)) points += 2;
    if (valid_pair_in(block)) points += 3;
    const std::uint64_t vector = text::little_endian(reset.data(), reset.size());
    points += vector >= 0x8000 ? 1 : -2;
    if (record.romsize >= 7 && record.romsize <= 13) {
        // A size byte of 10 claims 0x400 << 10, or 1 MiB, and earns the point for images above 512
        // KiB and up to 1 MiB.
        const std::int64_t claimed = std::int64_t{0x400} << record.romsize;
        if (claimed >= image_size && claimed / 2 < image_size) ++points;
    }
    if (plausible_title(record)) ++points;
    return points;
}

}  // namespace

header_location detect_header(const byte_reader& read_at, std::int64_t size) {
    // An image of 524288 bytes behind 512 more has size 524800, which leaves 512 after whole
    // kilobytes.
    const bool copier = size % 1024 == copier_header;
    const std::int64_t start = copier ? copier_header : 0, image_size = size - start;
    header_location best;
    int best_points = 0;
    bool found = false;
    for (const place& where : places) {
        const std::int64_t at = start + where.at;
        if (at + 0x40 > size) continue;
        header_block block;
        block.available = read_at(at, block.bytes);
        std::array<char, 2> reset{};
        if (block.available < block.bytes.size() || read_at(at + 0x3C, reset) < reset.size()) continue;
        const int points = score(block, reset, where, image_size);
        // Points can be as low as -2, so found, not best_points, tells whether a place has been
        // taken yet.
        if (found && points <= best_points) continue;
        found = true;
        best_points = points;
        // For the first place without a copier header this gives 0x7FC0 - 0x81C0 = -0x200, the
        // same adjustment findheader uses for it.
        best = {static_cast<std::int32_t>(at - header_base), valid_pair_in(block), !copier, block};
    }
    // Bytes too short for any place are read as the loader reads them.
    return found ? best : findheader(read_at);
}

}  // namespace loadermod
