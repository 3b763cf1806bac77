#pragma once

#include <cstdint>
#include <string>

#include "platform/profile_document.h"

namespace loadermod {

// A stored integer as the loader's 16-bit variables hold it; a value outside the 16-bit range,
// like a missing one, reads as 0.
std::int16_t readiniint(const std::string& section, const std::string& key, const platform::profile_document& file);

// A stored text: at most its first 254 characters; a missing key reads as the empty text.
std::string readinistr(const std::string& section, const std::string& key, const platform::profile_document& file);

}  // namespace loadermod
