/*
 * Turns a dropped path into a directory and an entry name, by what the file system says it is.
 */
#include "rom/games_drop.h"

#include "platform/path.h"
#include "platform/regular_file.h"

namespace rom {

std::optional<dropped_games> games_for_drop(const std::string& path) {
    // The empty test must come first, since front() needs a character.
    if (path.empty() || path.front() != platform::separator) return std::nullopt;
    const platform::file_kind kind = platform::kind_of(path);
    if (kind == platform::file_kind::directory) return dropped_games{path, {}};
    if (kind != platform::file_kind::regular) return std::nullopt;
    auto [directory, name] = platform::split_path(path);
    return dropped_games{std::move(directory), std::move(name)};
}

}  // namespace rom
