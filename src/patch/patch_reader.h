#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/status.h"

namespace patch {

// A patch that cannot be what it claims (corrupt), broken at a byte offset of its file: place()
// is "byte N".
platform::Status broken_at(std::size_t offset, std::string why);

// Reads a patch's bytes in order, up to where its footer begins; a read that would run past that
// end gives nothing, and where() tells the offset it failed at.
class patch_reader {
   public:
    patch_reader(std::string_view patch, std::size_t start, std::size_t end) : patch_(patch), at_(start), end_(end) {}

    std::size_t where() const { return at_; }
    std::size_t left() const { return end_ - at_; }
    bool at_end() const { return at_ == end_; }

    std::optional<std::uint8_t> byte();
    // A number of count bytes, the most significant first (IPS).
    std::optional<std::uint32_t> big_endian(int count);
    std::optional<std::string_view> bytes(std::uint64_t count);
    // A number of BPS and UPS: seven bits a byte, the least significant first, the last byte
    // marked by its top bit, each byte but the first also adding one before its bits count (so
    // that no number has two forms). Nothing for one that outgrows 64 bits.
    std::optional<std::uint64_t> number();

   private:
    std::string_view patch_;
    std::size_t at_;
    std::size_t end_;
};

// The CRC32 of bytes; digest::crc32_available() has said yes.
std::uint32_t crc_of(std::string_view bytes);

// A little-endian 32-bit word at offset, which the caller knows to lie within bytes.
std::uint32_t word_at(std::string_view bytes, std::size_t offset);

}  // namespace patch
