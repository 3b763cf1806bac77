#pragma once

#include <string_view>

#include "verify/dat_file.h"

namespace verify {

// Reads a Logiqx DAT quickly when it is written in the plain XML that lists are written in:
// UTF-8, the five predefined entities and character references, comments, an XML declaration
// and a DOCTYPE without an internal subset. It checks that the text is well-formed as it goes.
// Returns false, having added what it read so far, at anything outside that plain form or wrong
// in it (an error, a rom refused, a root other than datafile): the caller then reads the text
// with a full XML parser, which tells what is wrong and where, or reads what is merely unusual.
bool read_plain_logiqx(std::string_view text, dat_list& list);

}  // namespace verify
