/*
 * Decodes the 32 header bytes into a record and judges whether its title is printable. readheader
 * copies by fixed offsets and never looks at how many bytes were available, relying on the block's
 * zero fill for the rest.
 */
#include "rom/romheader.h"

#include <algorithm>

namespace loadermod {
namespace {

// The fields follow one another without gaps: 21 title bytes, seven single bytes, then two pairs
// that end at byte 32.
constexpr std::size_t title_at = 0;
constexpr std::size_t mapmode_at = 21;
constexpr std::size_t romtype_at = 22;
constexpr std::size_t romsize_at = 23;
constexpr std::size_t sramsize_at = 24;
constexpr std::size_t country_at = 25;
constexpr std::size_t licensee_at = 26;
constexpr std::size_t version_at = 27;
constexpr std::size_t complement_at = 28;
constexpr std::size_t checksum_at = 30;

}  // namespace

romheader readheader(const header_block& block) {
    const auto& bytes = block.bytes;
    const auto byte_at = [&](std::size_t at) { return static_cast<std::uint8_t>(bytes[at]); };
    romheader record;
    std::copy_n(bytes.begin() + title_at, record.title.size(), record.title.begin());
    record.mapmode = byte_at(mapmode_at);
    record.romtype = byte_at(romtype_at);
    record.romsize = byte_at(romsize_at);
    record.sramsize = byte_at(sramsize_at);
    record.country = byte_at(country_at);
    record.licensee = byte_at(licensee_at);
    record.version = byte_at(version_at);
    std::copy_n(bytes.begin() + complement_at, record.complement.size(), record.complement.begin());
    std::copy_n(bytes.begin() + checksum_at, record.checksum.size(), record.checksum.begin());
    return record;
}

bool plausible_title_byte(char c) {
    // As a signed char, 0xE9 would be negative; the cast makes it 233, which is plainly above 126.
    const auto code = static_cast<unsigned char>(c);
    return code >= 32 && code <= 126;
}

// One byte out of range rejects the title, so zero padding fails while blank padding passes.
bool plausible_title(const romheader& record) {
    return std::all_of(record.title.begin(), record.title.end(), plausible_title_byte);
}

}  // namespace loadermod
