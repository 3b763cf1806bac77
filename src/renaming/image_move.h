#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/caseless_index.h"
#include "platform/file_moves.h"
#include "platform/status.h"

namespace renaming {

// One image to be given the name its dump list gives it, in its own directory or moved into
// another, and the saved game the loader finds for it, to be given the new name's saved-game name
// with it.
struct image_move {
    std::string directory;
    std::string from, to;
    std::string save_from, save_to;  // empty where the image has no saved game, or it keeps its name
    // The files of the same name that belong to the image: MSU-1 data (NAME.msu, NAME-N.pcm) and
    // patches (NAME.ips, NAME.bps), each with the new name's.
    std::vector<std::pair<std::string, std::string>> companions;
    // Where the list's image is the file without its copier header: the image is written without
    // it under the new name (in place where the old file has that name already), and must digest
    // to this SHA-1.
    std::optional<std::string> headerless_sha1;
    // A run that was cut off left the image written without its header under the new name: the
    // old file's saved game and companions follow it, then the old file goes.
    bool finishes = false;
    // Where the image and its followers go; empty for their own directory.
    std::string target_directory{};

    const std::string& target() const { return target_directory.empty() ? directory : target_directory; }
    std::string from_path(const std::string& name) const;
    std::string to_path(const std::string& name) const;
};

// The list's name for an image kept with its copier header: headered images are .smc.
std::string headered_name(std::string_view listed);

// The renaming of the image at path, which the list names listed, or why it is not made: the
// list's name is no file name (empty, a NUL in it), it is a saved game's name (another image's
// in any letter case, or any name ending in srm), a file has that name already (or is to get it
// in this run: taken) unless it is the image without its header that headerless_sha1 asks for,
// or the new name's saved game would be another file than the image's own.
struct move_plan {
    std::optional<image_move> step;
    std::string refusal;
};

// The image, its saved game and its companions move into target_directory where it is given.
move_plan plan_move(const std::string& path, std::string_view listed, platform::caseless_index& names,
                    const std::set<std::string>& taken,
                    const std::optional<std::string>& headerless_sha1 = std::nullopt,
                    const std::string& target_directory = {});

// Moves the file at from to the path to, never over a file that exists.
using file_mover = std::function<platform::Status(const std::string& from, const std::string& to)>;

// What a renaming did: its failure, and the files that could not go back to their old names
// after it, each with its path now and why.
struct move_outcome {
    // A failure with nothing stranded, or success.
    move_outcome(platform::Status failure = {}) : status(std::move(failure)) {}
    platform::Status status;
    std::vector<std::pair<std::string, std::string>> stranded;
};

// Renames the image, then its saved game and companions, none over a file that exists; when one
// cannot follow, those moved go back and so does the image, unless a saved game (or, where there
// is none, a companion) could not go back: the image then stays beside it, so that no save is
// orphaned. An image to be written without its copier header is written under a temporary name,
// synced and digested, moved into place, followed by its saved game and companions; the old file
// goes last, and only while it is still the file that was read. A failure at any step leaves the
// old file as it was, and a run cut off at any point leaves what a later run finishes.
move_outcome apply_move(const image_move& step, const file_mover& move = platform::move_without_replacing);

}  // namespace renaming
