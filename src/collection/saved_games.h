#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace collection {

// A saved game as the images read in its folder judge it: claimed by one (and of its save RAM's
// size, or of a size not judged), claimed by none (orphaned), or of another size than the save
// RAM its image's header gives.
enum class save_state { claimed, orphaned, size_differs };

struct save_finding {
    std::string path;
    save_state state = save_state::claimed;
    std::uint64_t size = 0, sram_size = 0;
};

// The saved games (paths of *.srm files) against the images read in their directories (path: the
// save-RAM size code of its header, where it has a valid one), each of them in the saves' order. An image
// claims the save the loader finds for it; a header without save RAM gives 0 bytes, and codes the
// loader does not size (4 and up) are not judged.
std::vector<save_finding> check_saves(const std::vector<std::string>& saves,
                                      const std::map<std::string, std::optional<std::uint8_t>>& images);

}  // namespace collection
