#include "messages/escaped.h"

#include <cstdint>

#include "text/utf8.h"

namespace messages {
namespace {

// Characters that steer a terminal or the direction of text rather than show: the C1 controls
// (among them U+009B, a terminal's CSI) and the bidirectional overrides and isolates.
bool is_steering(std::uint32_t code) {
    return (code >= 0x80 && code <= 0x9F) || (code >= 0x202A && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069);
}

}  // namespace

std::string escaped(std::string_view bytes, text_kind kind) {
    static constexpr char hex[] = "0123456789abcdef";
    std::string shown;
    shown.reserve(bytes.size());
    for (std::size_t at = 0; at < bytes.size();) {
        const auto byte = static_cast<unsigned char>(bytes[at]);
        const std::size_t length = kind == text_kind::ascii ? (byte < 0x80 ? 1 : 0) : text::utf8_length(bytes, at);
        if (byte == '\\') {
            shown += "\\\\";
        } else if (length == 0 || byte < 0x20 || byte == 0x7F) {
            shown += "\\x";
            shown += hex[byte >> 4];
            shown += hex[byte & 0x0F];
        } else {
            const std::string_view character = bytes.substr(at, length);
            if (const std::uint32_t code = text::utf8_code(character); length > 1 && is_steering(code)) {
                static constexpr char upper[] = "0123456789ABCDEF";
                shown += "\\u{";
                for (int shift = 12; shift >= 0; shift -= 4) shown += upper[(code >> shift) & 0xF];
                shown += '}';
            } else {
                shown.append(character);
            }
            at += length;
            continue;
        }
        ++at;
    }
    return shown;
}

}  // namespace messages
