/*
 * Measures, decodes and encodes single UTF-8 characters. utf8_length does the checking; utf8_code
 * relies on it and tests nothing itself, so measure a character before decoding it.
 */
#include "text/utf8.h"

namespace text {

std::size_t utf8_length(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    // Read without a bounds check: at must be less than text.size().
    const unsigned char lead = byte(at);
    if (lead < 0x80) return 1;
    // The second byte's range depends on the lead: it rules out overlong forms, surrogates and
    // codes past U+10FFFF; every later byte is a plain continuation.
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF)
        length = 3, low = lead == 0xE0 ? 0xA0 : 0x80, high = lead == 0xED ? 0x9F : 0xBF;
    else if (lead >= 0xF0 && lead <= 0xF4)
        length = 4, low = lead == 0xF0 ? 0x90 : 0x80, high = lead == 0xF4 ? 0x8F : 0xBF;
    // Length is still 0 for leads 0x80 to 0xC1 and above 0xF4. The size test must precede the
    // reads of later bytes below.
    if (length == 0 || at + length > text.size()) return 0;
    if (byte(at + 1) < low || byte(at + 1) > high) return 0;
    for (std::size_t k = 2; k < length; ++k)
        if (!is_continuation_byte(text[at + k])) return 0;
    return length;
}

std::uint32_t utf8_code(std::string_view character) {
    const auto lead = static_cast<unsigned char>(character[0]);
    // The mask strips the lead's length bits: 0x1F for two bytes, 0x0F for three, 0x07 for four.
    // E2 82 AC starts as 2, becomes 0x82, then 0x20AC.
    std::uint32_t code = character.size() == 1 ? lead : lead & (0x7Fu >> character.size());
    for (std::size_t k = 1; k < character.size(); ++k)
        code = code << 6 | (static_cast<unsigned char>(character[k]) & 0x3Fu);
    return code;
}

void append_utf8(std::string& out, std::uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        // The lead takes the bits above the low six: 0xE9 gives C3, then A9.
        out += static_cast<char>(0xC0 | code >> 6);
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | code >> 12);
        out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | code >> 18);
        out += static_cast<char>(0x80 | (code >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

}  // namespace text
