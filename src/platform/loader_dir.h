#pragma once

#include <string>

namespace platform {

// The directory that holds the running executable, without a trailing separator unless it is
// the root.
std::string loader_directory();

}  // namespace platform
