#pragma once

#include <string>
#include <string_view>

namespace texts {

// Bytes in base64: the standard alphabet of RFC 4648 with padding.
std::string base64(std::string_view bytes);

}  // namespace texts
