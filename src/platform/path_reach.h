#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/status.h"

namespace platform {

// Paths as a run that moves files inside the folders it was given sees them: absolute, with no
// "." or ".." left, so that what lies below a folder is told by the text alone.

// The path made absolute (from the current directory) with "." and ".." taken lexically and
// separators folded; no link is followed.
std::string absolute_normal(std::string_view path);

// The folder's path with every link resolved, or nothing where it cannot be found.
std::optional<std::string> real_directory(const std::string& folder);

// The path made absolute with every link resolved as far as it exists, the rest taken lexically,
// without separators at its end; nothing where that cannot be told.
std::optional<std::string> resolved_path(const std::string& path);

// Whether path, resolved as far as it exists, is the folder (resolved so already) or lies below it.
bool lies_in(const std::string& path, const std::string& resolved_folder);

// Whether path (absolute and normal) lies strictly below the folder root (likewise).
bool lies_below(std::string_view path, std::string_view root);

// path (absolute and normal, below root or not) relative to root: "sub/x" or "../aside/x".
std::string relative_to(std::string_view root, std::string_view path);

// Whether each part of path below root that exists is a real directory, no link (and path's
// last part no link either): the first link met is refused, named. path is absolute and normal,
// below root.
Status no_links_below(const std::string& root, const std::string& path);

}  // namespace platform
