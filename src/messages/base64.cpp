/*
 * Encodes three bytes at a time as four characters of six bits each, filling the last group with
 * '='.
 */
#include "messages/base64.h"

#include <cstdint>

namespace messages {

std::string base64(std::string_view bytes) {
    static constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string encoded;
    encoded.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t at = 0; at < bytes.size(); at += 3) {
        const std::size_t count = bytes.size() - at < 3 ? bytes.size() - at : 3;
        std::uint32_t group = 0;
        for (std::size_t k = 0; k < 3; ++k)
            group = group << 8 | (k < count ? static_cast<unsigned char>(bytes[at + k]) : 0u);
        // A group of count bytes yields count + 1 characters, then padding. The single byte 0x4D
        // becomes 0x4D0000, giving indexes 19 and 16: "TQ==".
        for (std::size_t k = 0; k < 4; ++k) encoded += k <= count ? alphabet[(group >> (18 - 6 * k)) & 0x3F] : '=';
    }
    return encoded;
}

}  // namespace messages
