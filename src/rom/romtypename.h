#pragma once

#include <cstdint>
#include <string>

namespace loadermod {

// The cartridge type's name, or "NOT KNOWN".
std::string romtypename(std::uint8_t romtype);

}  // namespace loadermod
