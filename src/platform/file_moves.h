#pragma once

#include <string>

#include "platform/status.h"

namespace platform {

// The changes a run that tidies a collection makes to names: none of them ever replaces a file.

// Moves the file at from to the path to, never over a file that exists (EEXIST).
Status move_without_replacing(const std::string& from, const std::string& to);

// Removes the file (never a directory) and syncs its directory, so that the removal lasts a
// power cut; a file already gone is not_found.
Status remove_file(const std::string& path);

// Makes the folder and each folder above it that is missing.
Status make_directories(const std::string& folder);

// Whether path itself (its last part not followed) is a symbolic link.
bool is_link(const std::string& path);

// Whether anything at all, a dangling link included, has the name path.
bool name_taken(const std::string& path);

}  // namespace platform
