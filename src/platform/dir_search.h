#pragma once

#include <string>

#include "platform/caseless_index.h"

namespace platform {

enum class search_for { files, files_and_directories };

// The directory search: the name, as stored, of the first entry that matches path's last
// component without regard to letter case, or the empty text. "*" and "?" are wildcards in the
// last component only; a wildcard search passes over hidden names (those beginning with "."),
// a search for an exact name does not. Files are regular files and links to them. A path that
// ends in the separator searches inside that directory: with directories, an existing directory
// answers "."; the root included. The empty text finds nothing.
std::string dir_search(const std::string& path, search_for what);

}  // namespace platform

namespace platform {

// The stored name of the entry of directory that is name without regard to letter case, taken
// literally (no wildcards), or the empty text. The exact name costs one stat; other spellings
// are looked up in names, which whoever asks again and again keeps between the calls.
std::string find_entry(const std::string& directory, const std::string& name, search_for what, caseless_index& names);

// Whether path names an existing directory (following links); the empty text does not.
bool is_existing_directory(const std::string& path);

// Whether path names an existing entry that is not a directory, its name taken exactly.
bool is_existing_file(const std::string& path);

}  // namespace platform
