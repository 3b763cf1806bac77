#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace text {

// Whether c continues a UTF-8 character rather than starting one.
inline bool is_continuation_byte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The length of the well-formed UTF-8 character that starts at text[at] (1 to 4), or 0 where
// the bytes there are not one: a stray continuation, an overlong form, a surrogate, a code past
// U+10FFFF or a character cut short.
std::size_t utf8_length(std::string_view text, std::size_t at);

// The bytes of the column that starts at text[at]: a well-formed UTF-8 character, or one byte
// that is part of none (a name from the file system may hold such bytes).
inline std::size_t column_length(std::string_view text, std::size_t at) {
    const std::size_t length = utf8_length(text, at);
    return length == 0 ? 1 : length;
}

// The code of a well-formed UTF-8 character (as utf8_length measures it).
std::uint32_t utf8_code(std::string_view character);

// Appends the UTF-8 form of a code (U+0000 to U+10FFFF).
void append_utf8(std::string& out, std::uint32_t code);

// Appends the UTF-8 form of a Latin-1 code (0 to 255).
inline void append_latin1(std::string& out, unsigned char code) { append_utf8(out, code); }

}  // namespace text
