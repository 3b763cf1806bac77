/*
 * Makes bytes printable by copying readable characters whole and writing the others as hex
 * escapes, so a line feed becomes \x0a.
 */
#include "texts/escaped.h"

#include "platform/utf8.h"

namespace texts {

std::string escaped(std::string_view bytes, text_kind kind) {
    static constexpr char hex[] = "0123456789abcdef";
    std::string shown;
    shown.reserve(bytes.size());
    for (std::size_t at = 0; at < bytes.size();) {
        const auto byte = static_cast<unsigned char>(bytes[at]);
        // A length of 0 marks a byte to escape.
        const std::size_t length = kind == text_kind::ascii ? (byte < 0x80 ? 1 : 0) : platform::utf8_length(bytes, at);
        // Doubled, so a literal backslash cannot pass for an escape.
        if (byte == '\\') {
            shown += "\\\\";
        } else if (length == 0 || byte < 0x20 || byte == 0x7F) {
            shown += "\\x";
            shown += hex[byte >> 4];
            shown += hex[byte & 0x0F];
        } else {
            shown.append(bytes.substr(at, length));
            at += length;
            continue;
        }
        // An escape uses up one byte, and the next is judged afresh.
        ++at;
    }
    return shown;
}

}  // namespace texts
