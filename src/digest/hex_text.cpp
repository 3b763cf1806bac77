/*
 * Turns bytes into lowercase hex, two digits each, the high half first.
 */
#include "digest/hex_text.h"

namespace digest {

std::string hex_text(const unsigned char* bytes, std::size_t count) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(2 * count);
    for (std::size_t i = 0; i < count; ++i) {
        // 0xA7 gives a from its upper four bits, then 7.
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 0x0F];
    }
    return text;
}

// Takes the highest byte first whatever the machine's byte order, keeping leading zeros: 0x1A2B
// gives 00001a2b.
std::string crc32_text(std::uint32_t crc) {
    const unsigned char bytes[] = {static_cast<unsigned char>(crc >> 24), static_cast<unsigned char>(crc >> 16),
                                   static_cast<unsigned char>(crc >> 8), static_cast<unsigned char>(crc)};
    return hex_text(bytes, sizeof bytes);
}

}  // namespace digest
