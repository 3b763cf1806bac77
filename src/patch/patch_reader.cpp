/*
 * Decodes the numbers and byte runs of a patch through a cursor that stops at the footer, and
 * holds the CRC32 and word helpers used on whole buffers. A read that fails leaves the cursor
 * where it was, so a caller can report the offset through broken_at.
 */
#include "patch/patch_reader.h"

#include "digest/crc32.h"
#include "text/little_endian.h"

namespace patch {

platform::Status broken_at(std::size_t offset, std::string why) {
    return platform::Status::corrupt(std::move(why)).at("byte " + std::to_string(offset));
}

std::optional<std::uint8_t> patch_reader::byte() {
    if (at_ >= end_) return std::nullopt;
    return static_cast<std::uint8_t>(patch_[at_++]);
}

std::optional<std::uint32_t> patch_reader::big_endian(int count) {
    if (left() < static_cast<std::size_t>(count)) return std::nullopt;
    std::uint32_t value = 0;
    for (int i = 0; i < count; ++i) value = value << 8 | static_cast<std::uint8_t>(patch_[at_++]);
    return value;
}

// The count is compared as 64 bits before it is narrowed. The piece is a view into the patch,
// which must outlive it.
std::optional<std::string_view> patch_reader::bytes(std::uint64_t count) {
    if (count > left()) return std::nullopt;
    const std::string_view piece = patch_.substr(at_, static_cast<std::size_t>(count));
    at_ += static_cast<std::size_t>(count);
    return piece;
}

// The bytes 05 81 give 261: 5, then 128 added for going on, then 1 * 128.
std::optional<std::uint64_t> patch_reader::number() {
    const std::size_t start = at_;
    std::uint64_t value = 0, shift = 1;
    while (true) {
        const std::optional<std::uint8_t> next = byte();
        if (!next) break;
        const std::uint64_t bits = *next & 0x7fU;
        if (bits != 0 && shift > (UINT64_MAX - value) / bits) break;
        value += bits * shift;
        if (*next & 0x80U) return value;
        // The first test keeps shift << 7 itself from overflowing in the second.
        if (shift > (UINT64_MAX >> 7) || value > UINT64_MAX - (shift << 7)) break;
        shift <<= 7;
        value += shift;
    }
    at_ = start;
    return std::nullopt;
}

std::uint32_t crc_of(std::string_view bytes) {
    return digest::crc32_update(0, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

std::uint32_t word_at(std::string_view bytes, std::size_t offset) {
    return static_cast<std::uint32_t>(text::little_endian(bytes.data() + offset, 4));
}

}  // namespace patch
