#pragma once

#include <string>
#include <string_view>

namespace messages {

// Bytes in base64: the standard alphabet of RFC 4648 with padding.
std::string base64(std::string_view bytes);

}  // namespace messages
