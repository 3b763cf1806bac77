#pragma once

#include <string>
#include <string_view>

#include "patch/patch_ends.h"

namespace patch {

// Makes a UPS patch's target from its source (whose size and CRC32 the caller has matched to the
// patch's ends): the source cut or grown with zeros to the target's size, then each hunk, after a
// skip of unchanged bytes, XORs bytes of the source into it up to a zero byte, which stands for
// one unchanged byte more. A hunk may reach past the target only as far as the source goes (the
// same patch makes the source from the target); past both it is corrupt.
platform::Status apply_ups(std::string_view patch, const patch_ends& ends, std::string_view source,
                           std::string& target);

}  // namespace patch
