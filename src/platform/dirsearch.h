#pragma once

#include <string>

#include "platform/caselessindex.h"

namespace platform {

enum class searchfor { files, filesanddirectories };

// The directory search: the name, as stored, of the first entry that matches path's last
// component without regard to letter case, or the empty text. "*" and "?" are wildcards in the
// last component only; a wildcard search passes over hidden names (those beginning with "."),
// a search for an exact name does not. Files are regular files and links to them. A path that
// ends in the separator searches inside that directory: with directories, an existing directory
// answers "."; the root included. The empty text finds nothing.
std::string dirsearch(const std::string& path, searchfor what);

}  // namespace platform

namespace platform {

// The stored name of the entry of directory that is name without regard to letter case, taken
// literally (no wildcards), or the empty text. The exact name costs one stat; other spellings
// are looked up in names, which whoever asks again and again keeps between the calls.
std::string findentry(const std::string& directory, const std::string& name, searchfor what, caselessindex& names);

// Whether path names an existing directory (following links); the empty text does not.
bool isexistingdirectory(const std::string& path);

// Whether path names an existing entry that is not a directory, its name taken exactly.
bool isexistingfile(const std::string& path);

}  // namespace platform
