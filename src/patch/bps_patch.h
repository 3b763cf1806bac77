#pragma once

#include <string>
#include <string_view>

#include "patch/patch_ends.h"

namespace patch {

// Makes a BPS patch's target from its source (whose size and CRC32 the caller has matched to the
// patch's ends): its actions in order, each of a length: SourceRead copies the source at the
// target's own place, TargetRead bytes of the patch, SourceCopy the source from a cursor and
// TargetCopy the target written so far from another, each cursor moved by a signed step that
// lasts from one action to the next; TargetCopy goes a byte at a time, so that a copy that
// overlaps what it writes repeats its run. Every read and write is checked against its bounds,
// and the target must come out whole at its size.
platform::Status apply_bps(std::string_view patch, const patch_ends& ends, std::string_view source,
                           std::string& target);

}  // namespace patch
