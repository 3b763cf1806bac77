#pragma once

#include <optional>
#include <string_view>

#include "dat/dat_sink.h"

namespace dat {

// Whether text opens as clrmamepro text: after a UTF-8 byte-order mark and blanks, a word and "(".
bool looks_like_clrmamepro(std::string_view text);

// Reads a DAT in clrmamepro text into list: a sequence of blocks WORD ( ... ), of which game,
// machine and resource blocks are games holding a name and rom ( ... ) items with name, size, crc
// and sha1. A value is a quoted text (with the escapes \" and \\) or a bare word; keys come in
// any order; other keys and nested blocks are passed over. Returns what is wrong (corrupt), at its line.
platform::Status read_clrmamepro(std::string_view text, dat_sink& list);

}  // namespace dat
