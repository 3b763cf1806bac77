#pragma once

#include <string>
#include <string_view>

namespace texts {

// Bytes as a line of text shows them safely: a control byte (below 0x20, and 0x7F) or a byte
// that is not part of well-formed UTF-8 becomes \xNN (two lowercase hex digits) and a backslash
// becomes \\, so that a file name holding a line end or stray bytes cannot add, split or garble
// lines. Everything else, well-formed UTF-8 included, stands as it is.
std::string escaped(std::string_view bytes);

}  // namespace texts
