#pragma once

#include <cstdint>
#include <string_view>

namespace loadermod {

// The text's characters read as base-256 digits, the first most significant: c1 * 256 + c2 for
// two characters, 0 for none. A value beyond the 32-bit signed range, or a text of more than
// 32767 characters, gives 0.
std::int32_t wordvalue(std::string_view text);

}  // namespace loadermod
