#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "collection/game_titles.h"
#include "dat/dat_file.h"

namespace renaming {

// What a tidy collection keeps of the images read, and why it would set the others aside.
enum class leftover {
    none,       // kept: to be given its list's name
    duplicate,  // another copy of a ROM that an image before it is
    unused,     // no list names it
    excluded,   // its game is of a kind left out
    not_kept,   // another version of its title in its folder ranks before it
};

// An image read: the folder it lies in, and the ROM it is (nullptr where no list names it).
struct placed_image {
    std::string folder;
    const dat::dat_rom* rom = nullptr;
    // What makes one copy of a ROM the one to keep: its saved game, then its companions, then its
    // name being its list's already.
    bool has_save = false;
    bool has_companions = false;
    bool named_as_listed = false;
};

struct image_fate {
    leftover kind = leftover::none;
    std::size_t instead = 0;  // for a duplicate the image it copies, for one not kept the version kept
};

// Each image's fate, in the images' order: a game left out first, then a copy of a ROM another
// image is (of several copies, the one with a saved game is kept, then the one with companions,
// then the one under its list's name, then the earliest), then, with one game per title, a
// version that another in its folder ranks before.
std::vector<image_fate> fates_of(const std::vector<placed_image>& images, const collection::game_titles& titles);

}  // namespace renaming
