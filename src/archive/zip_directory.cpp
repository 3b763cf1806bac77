/*
 * Finds the end record by scanning back from the file's end, loads the central directory it names
 * into memory and walks the headers there in order. Each header leads to the entry's local header
 * and up to 64 bytes of its data, from which the memory its method would need is judged. Once all
 * ends are known, a pass in order of start marks entries whose data overlaps. A return before the
 * last step leaves found false, even if some entries were already listed.
 */
#include "archive/zip_directory.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <optional>

#include "archive/archive_limits.h"
#include "platform/regular_file.h"
#include "text/little_endian.h"

namespace archives {
namespace {

constexpr std::size_t end_record_size = 22;
constexpr std::size_t central_header_size = 46;
constexpr std::size_t local_header_size = 30;
// Bounds the buffer that is allocated from a size the file itself states.
constexpr std::uint64_t largest_directory = std::uint64_t{256} << 20;

// Where the central directory lies and how long it is, from the end record (and its zip64 form).
struct directory_place {
    std::uint64_t at = 0, size = 0;
};

std::optional<directory_place> find_directory(int fd, std::uint64_t file_size) {
    // The end record may be followed by a comment whose length is a two-byte field, so it starts
    // at most 0xFFFF + 22 = 65557 bytes before the end.
    const std::uint64_t tail_size = std::min<std::uint64_t>(file_size, 0xFFFF + end_record_size);
    std::vector<unsigned char> tail(static_cast<std::size_t>(tail_size));
    // The length is tested first: with fewer than 22 bytes the subtraction that starts the loop
    // below would wrap.
    if (tail_size < end_record_size || !platform::read_exactly_at(fd, file_size - tail_size, tail.data(), tail.size()))
        return std::nullopt;
    // Goes backwards, so the signature nearest the end wins. The start is one too high because
    // at-- lowers it before the body runs: a 22-byte tail starts at 1 and tries only 0.
    for (std::size_t at = tail.size() - end_record_size + 1; at-- > 0;) {
        if (text::little_endian(&tail[at], 4) != 0x06054b50) continue;
        directory_place place{text::little_endian(&tail[at + 16], 4), text::little_endian(&tail[at + 12], 4)};
        const std::uint64_t end_at = file_size - tail_size + at;
        if (place.at == 0xFFFFFFFF || place.size == 0xFFFFFFFF) {
            // The zip64 end record, named by the locator just before the end record.
            std::array<unsigned char, 20> locator{};
            std::array<unsigned char, 56> record{};
            // The locator takes the 20 bytes before the end record, so a smaller end_at would
            // wrap. Its bytes from 8 on hold the zip64 record's offset in the file.
            if (end_at < locator.size() ||
                !platform::read_exactly_at(fd, end_at - locator.size(), locator.data(), locator.size()) ||
                text::little_endian(locator.data(), 4) != 0x07064b50 ||
                !platform::read_exactly_at(fd, text::little_endian(&locator[8], 8), record.data(), record.size()) ||
                text::little_endian(record.data(), 4) != 0x06064b50)
                return std::nullopt;
            place = {text::little_endian(&record[48], 8), text::little_endian(&record[40], 8)};
        }
        // The size is compared with what is left after the start, since a sum of two 64-bit values
        // from the file could wrap. Testing place.at first keeps that subtraction from wrapping.
        if (place.size > largest_directory || place.at > file_size || place.size > file_size - place.at)
            return std::nullopt;
        return place;
    }
    return std::nullopt;
}

// The zip64 extra field's sizes and offset, where the central header holds 0xFFFFFFFF for them.
void apply_zip64(const unsigned char* extra, std::size_t length, std::uint64_t& size, std::uint64_t& packed,
                 std::uint64_t& header_at) {
    // Extra data is a run of fields, each with a two-byte id, a two-byte length and that many
    // bytes. A field that claims to reach past the end stops the walk.
    for (std::size_t at = 0; at + 4 <= length;) {
        const std::uint64_t id = text::little_endian(extra + at, 2), field = text::little_endian(extra + at + 2, 2);
        if (at + 4 + field > length) return;
        if (id == 0x0001) {
            std::size_t in = at + 4;
            // The field holds only the values that are 0xFFFFFFFF in the header, in this order. If
            // just the offset is, its eight bytes come first; size is passed in only so that its
            // bytes are stepped over.
            for (std::uint64_t* value : {&size, &packed, &header_at}) {
                if (*value != 0xFFFFFFFF) continue;
                if (in + 8 > at + 4 + field) return;
                *value = text::little_endian(extra + in, 8);
                in += 8;
            }
            return;
        }
        at += 4 + static_cast<std::size_t>(field);
    }
}

// The memory an entry's method asks for, judged from its first bytes; empty where it is within
// the limit or the method needs little.
std::string method_refusal(std::uint16_t method, const std::array<unsigned char, 64>& first, std::size_t got) {
    if (method == 98 && got >= 2) {  // PPMd: order and model size in megabytes
        // Bits 4 to 11 hold the megabytes less one: 0x03F7 gives 0x3F + 1 = 64 MiB, 0x0407 gives
        // 65 MiB.
        const std::uint64_t model = ((text::little_endian(first.data(), 2) >> 4 & 0xFF) + 1) << 20;
        if (model > largest_image) return asks_too_much_memory("PPMd model");
    } else if (method == 14 && got >= 9) {  // LZMA: version, properties' size, properties
        if (text::little_endian(&first[5], 4) > largest_image) return asks_too_much_memory("dictionary");
    } else if (method == 95 && got >= 14) {  // XZ: the first block's filters
        // A 12-byte stream header comes first, then the block header, whose first byte n gives its
        // length as (n + 1) * 4: n = 2 ends it at 24. A zero there means the index follows and
        // there is no block.
        const std::size_t header_end = 12 + (static_cast<std::size_t>(first[12]) + 1) * 4;
        if (first[12] == 0 || header_end > got) return {};
        std::size_t at = 14;
        // Reads seven bits a byte, lowest first, while the high bit is set: 0x80 0x01 is 128. It
        // moves at forward and stops at the header's end or after nine bytes.
        const auto varint = [&]() -> std::uint64_t {
            std::uint64_t value = 0;
            for (int shift = 0; at < header_end && shift < 63; shift += 7) {
                const unsigned char byte = first[at++];
                value |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
                if ((byte & 0x80) == 0) break;
            }
            return value;
        };
        // The two flags announce the optional packed and unpacked sizes, which are read only to
        // get past them to the filters.
        if (first[13] & 0x40) varint();
        if (first[13] & 0x80) varint();
        // The low two flag bits hold the number of filters less one.
        for (int filter = 0; filter <= (first[13] & 3) && at < header_end; ++filter) {
            const std::uint64_t id = varint(), size = varint();
            if (id == 0x21 && size == 1 && at < header_end) {
                const unsigned bits = first[at];
                // For LZMA2, 28 gives 2 << 25 = 64 MiB and 29 gives 3 << 25 = 96 MiB. Values above
                // 40 are refused first, as a large one would shift by more than 64 bits.
                if (bits > 40 || (std::uint64_t{2} | (bits & 1)) << (bits / 2 + 11) > largest_image)
                    return asks_too_much_memory("dictionary");
            }
            // Capping the step keeps a huge size from wrapping at; a capped step still passes
            // header_end and ends the loop.
            at += static_cast<std::size_t>(std::min<std::uint64_t>(size, header_end));
        }
    }
    return {};
}

}  // namespace

zip_directory read_zip_directory(int fd, std::uint64_t file_size) {
    zip_directory directory;
    const auto place = find_directory(fd, file_size);
    if (!place) return directory;
    std::vector<unsigned char> bytes(static_cast<std::size_t>(place->size));
    if (!platform::read_exactly_at(fd, place->at, bytes.data(), bytes.size())) return directory;
    std::vector<std::uint64_t> data_end;
    for (std::size_t at = 0; at + central_header_size <= bytes.size();) {
        const unsigned char* header = &bytes[at];
        if (text::little_endian(header, 4) != 0x02014b50) return directory;
        const std::size_t name_length = text::little_endian(header + 28, 2),
                          extra_length = text::little_endian(header + 30, 2),
                          comment_length = text::little_endian(header + 32, 2);
        if (at + central_header_size + name_length + extra_length + comment_length > bytes.size()) return directory;
        zip_entry entry;
        entry.method = static_cast<std::uint16_t>(text::little_endian(header + 10, 2));
        entry.packed_size = text::little_endian(header + 20, 4);
        std::uint64_t size = text::little_endian(header + 24, 4);
        entry.header_at = text::little_endian(header + 42, 4);
        entry.name.assign(reinterpret_cast<const char*>(header + central_header_size), name_length);
        apply_zip64(header + central_header_size + name_length, extra_length, size, entry.packed_size, entry.header_at);
        at += central_header_size + name_length + extra_length + comment_length;

        // Where the entry's data lies: after its local header, whose own lengths count.
        std::array<unsigned char, local_header_size> local{};
        // Stays at the header's own start if no local header can be read there.
        std::uint64_t data_at = entry.header_at;
        if (platform::read_exactly_at(fd, entry.header_at, local.data(), local.size()) &&
            text::little_endian(local.data(), 4) == 0x04034b50)
            data_at += local_header_size + text::little_endian(&local[26], 2) + text::little_endian(&local[28], 2);
        std::array<unsigned char, 64> first{};
        // At most 64 bytes, and no more than the entry holds or the file has left; the inner
        // minimum keeps the subtraction from wrapping when data_at lies past the end.
        const std::size_t got = static_cast<std::size_t>(std::min<std::uint64_t>(
            first.size(), std::min(entry.packed_size, file_size - std::min(file_size, data_at))));
        if (got > 0 && platform::read_exactly_at(fd, data_at, first.data(), got))
            entry.refused = method_refusal(entry.method, first, got);
        // Kept at the same index as the entry, which the overlap pass relies on.
        data_end.push_back(data_at + entry.packed_size);
        directory.entries.push_back(std::move(entry));
    }
    // Entries sorted by where they start: each must start where every one before it has ended.
    std::vector<std::size_t> order(directory.entries.size());
    // Indices are sorted instead of the entries, so the directory's order stays as it was and
    // data_end still lines up.
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return directory.entries[a].header_at < directory.entries[b].header_at;
    });
    // Comparing with the furthest end, not the previous entry's, catches long entries: with data
    // at 0-100, 10-20 and 50-60, the third clears the second but still lies inside the first.
    std::size_t reaching_furthest = 0;
    for (std::size_t k = 0; k < order.size(); ++k) {
        const std::size_t entry = order[k];
        if (k > 0 && directory.entries[entry].header_at < data_end[reaching_furthest]) {
            // Both are refused, since the offsets do not tell which is genuine. Starting exactly
            // where another ends is no overlap.
            for (const std::size_t overlapping : {reaching_furthest, entry})
                directory.entries[overlapping].refused = "its data overlaps another entry's, as no archiver writes it";
        }
        if (k == 0 || data_end[entry] > data_end[reaching_furthest]) reaching_furthest = entry;
    }
    directory.found = true;
    return directory;
}

}  // namespace archives
