#pragma once

#include <string>
#include <string_view>

namespace messages {

// What passes unescaped: well-formed UTF-8 (names), or printable ASCII only (ROM titles, whose
// bytes are Latin-1 codes rather than UTF-8).
enum class text_kind { utf8, ascii };

// Bytes as a line of text shows them safely: a control byte (below 0x20, and 0x7F) or a byte
// that is not part of the kind of text becomes \xNN (two lowercase hex digits) and a backslash
// becomes \\, so that a file name holding a line end or stray bytes cannot add, split or garble
// lines. The characters that steer a terminal or the direction of text, the C1 controls
// (U+0080 to U+009F) and the bidirectional overrides and isolates (U+202A to U+202E, U+2066 to
// U+2069), become \u{XXXX} (four uppercase hex digits). Everything else stands as it is.
std::string escaped(std::string_view bytes, text_kind kind = text_kind::utf8);

}  // namespace messages
