#pragma once

#include <optional>
#include <string>

namespace rom {

// What a path dropped on the main window asks for: the games directory to show and, for a file,
// the entry to select in it (empty for a directory).
struct dropped_games {
    std::string directory;
    std::string filename;
};

// An existing regular file gives its directory and its name; an existing directory gives itself;
// anything else (a path that no longer exists, a device) gives nothing.
std::optional<dropped_games> games_for_drop(const std::string& path);

}  // namespace rom
