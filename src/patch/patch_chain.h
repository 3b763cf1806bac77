#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "patch/patching.h"

namespace patch {

// One patch of a chain as it was applied.
struct chain_step {
    std::string file;
    patch_step step;
    bool over_header = false;  // an IPS, which names no base, applied over a copier header
};

// Patches applied in order to an image, up to the first that is refused: which it is and why,
// in words naming the image, and whether the fault is the patch's own (damaged, unreadable)
// rather than a patch made for another image.
struct patch_chain {
    std::vector<chain_step> applied;
    std::optional<std::size_t> refused;
    std::string refusal;
    bool damaged = false;
};

// Reads and applies each patch file to bytes in turn; bytes are the last result, and only
// whole where no patch was refused.
patch_chain apply_chain(const std::vector<std::string>& patch_files, const std::string& image_name, std::string& bytes);

}  // namespace patch
