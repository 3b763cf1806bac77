#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/caseless_index.h"
#include "platform/status.h"

namespace tool {

// The base name of a path as a dump list or a file system gives it: a list may separate folders
// with backslashes.
std::string_view listed_base_name(std::string_view path);

// One image to be given the name its dump list gives it, in its own directory, and the saved game
// the loader finds for it, to be given the new name's saved-game name with it.
struct renaming {
    std::string directory;
    std::string from, to;
    std::string save_from, save_to;  // empty where the image has no saved game, or it keeps its name
    // The files of the same name that belong to the image: MSU-1 data (NAME.msu, NAME-N.pcm) and
    // patches (NAME.ips, NAME.bps), each with the new name's.
    std::vector<std::pair<std::string, std::string>> companions;
    // Where the list's image is the file without its copier header: the image is written without
    // it under the new name, and must digest to this SHA-1.
    std::optional<std::string> headerless_sha1;
};

// The renaming of the image at path, which the list names listed, or why it is not made: the
// list's name is no file name (empty, a NUL in it), it is a saved game's name (another image's
// in any letter case, or any name ending in srm), a file has that name already (or is to get it
// in this run: taken), or the new name's saved game would be another file than the image's own.
struct planned_renaming {
    std::optional<renaming> step;
    std::string refusal;
};

planned_renaming plan_renaming(const std::string& path, std::string_view listed, platform::caseless_index& names,
                               const std::set<std::string>& taken);

// Renames the image, then its saved game, neither over a file that exists; when the saved game
// cannot follow, the image gets its old name back, so that no save is orphaned. An image to be
// written without its copier header is written as a new file, synced and digested, before its
// saved game follows and the old file goes; a failure at any step leaves the old file as it was.
platform::Status apply_renaming(const renaming& step);

}  // namespace tool
