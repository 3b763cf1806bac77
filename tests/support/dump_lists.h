#pragma once

#include <string>

#include "archive/hand_built_archives.h"
#include "support/fixtures.h"

// Images and the dump-list lines that name them, as the tests of whole collections make them.
namespace dump_lists {

// An image whose header holds title.
inline std::string image_of(const std::string& title) { return fixtures::rom_image{.title = title}.bytes(); }

// A clrmamepro game naming the rom of these bytes.
inline std::string listed(const std::string& game, const std::string& rom, const std::string& bytes) {
    return "game ( name \"" + game + "\" rom ( name \"" + rom + "\" size " + std::to_string(bytes.size()) + " crc " +
           hand_built::crc32_hex(bytes) + " ) )\n";
}

}  // namespace dump_lists
