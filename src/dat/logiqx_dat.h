#pragma once

#include <optional>
#include <string_view>

#include "dat/dat_sink.h"

namespace dat {

// Reads a DAT in Logiqx XML into list: a datafile element whose game or machine children hold rom
// elements with name, size, crc and sha1 attributes. Read as a stream by expat, so that a large
// list costs little more than its games; other elements are passed over. XML whose root is not a
// datafile is no DAT. Returns what is wrong (corrupt), at its line.
platform::Status read_logiqx(std::string_view text, dat_sink& list);

}  // namespace dat
