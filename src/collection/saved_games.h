#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace collection {

// A saved game that no image read in its folder claims (orphaned), or whose size is not the save
// RAM its image's header gives.
struct save_finding {
    std::string path;
    bool orphaned = false;
    std::uint64_t size = 0, sram_size = 0;
};

// The saved games (paths of *.srm files) against the images read in their directories (path: the
// save-RAM size code of its header, where it has a valid one), in the saves' order. An image
// claims the save the loader finds for it; a header without save RAM gives 0 bytes, and codes the
// loader does not size (4 and up) are not judged.
std::vector<save_finding> check_saves(const std::vector<std::string>& saves,
                                      const std::map<std::string, std::optional<std::uint8_t>>& images);

}  // namespace collection
