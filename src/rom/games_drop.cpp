/*
 * Sorts a dropped path into a directory to show and perhaps a file to select, by asking the file
 * system what it is.
 */
#include "rom/games_drop.h"

#include <sys/stat.h>

#include "platform/path.h"

namespace rom {

std::optional<dropped_games> games_for_drop(const std::string& path) {
    struct stat info {};
    // Relative paths are refused; stat follows symbolic links, so a link counts as its target.
    if (path.empty() || path.front() != platform::separator || ::stat(path.c_str(), &info) != 0) return std::nullopt;
    if (S_ISDIR(info.st_mode)) return dropped_games{path, {}};
    if (!S_ISREG(info.st_mode)) return std::nullopt;
    auto [directory, name] = platform::split_path(path);
    return dropped_games{std::move(directory), std::move(name)};
}

}  // namespace rom
