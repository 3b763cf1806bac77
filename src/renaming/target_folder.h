#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "collection/game_name.h"
#include "platform/status.h"

namespace renaming {

// A folder pattern sorts renamed images into folders: its text as it stands, with {letter} (the
// new name's first character, A to Z upper-cased, # for anything else), {region} (the game's first
// region, Unknown where its name gives none) and {list} (its list's name) put in. Any other
// {word} is refused, as is an empty pattern.
platform::Status check_folder_pattern(std::string_view pattern);

struct folder_values {
    std::string_view name;  // the image's new name, or with one game per title its title's
    std::optional<collection::region> game_region;
    std::string_view list;
};

// The pattern with its tokens put in. A value is one folder's name whatever it holds: a list
// named "../x" or "a/b" cannot lead elsewhere.
std::string expanded_folder(std::string_view pattern, const folder_values& values);

}  // namespace renaming
