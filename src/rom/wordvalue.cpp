/*
 * Builds the number in 64 bits and gives up once it passes 32.
 */
#include "rom/wordvalue.h"

#include <limits>

namespace loadermod {

std::int32_t wordvalue(std::string_view text) {
    if (text.size() > static_cast<std::size_t>(std::numeric_limits<std::int16_t>::max())) return 0;
    std::int64_t value = 0;
    for (char c : text) {
        value = value * 256 + static_cast<unsigned char>(c);
        // Checked at every byte, so the next multiplication by 256 cannot overflow.
        if (value > std::numeric_limits<std::int32_t>::max()) return 0;
    }
    return static_cast<std::int32_t>(value);
}

}  // namespace loadermod
