#pragma once

#include <string>

namespace platform {

// The home directory that the user's account names, or the empty text where it names none.
std::string account_home_directory();

// Whether the user running this may make files in directory.
bool may_write_in(const std::string& directory);

}  // namespace platform
