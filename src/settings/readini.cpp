/*
 * Narrows what the profile functions return to what the loader's variables hold.
 */
#include "settings/readini.h"

#include <limits>

#include "platform/profile.h"

namespace loadermod {

std::int16_t readiniint(const std::string& section, const std::string& key, const platform::profile_document& file) {
    const std::int32_t value = GetPrivateProfileIntA(section, key, 0, file);
    // Tested before the cast, which would wrap 65537 to 1 instead of giving 0.
    if (value < std::numeric_limits<std::int16_t>::min() || value > std::numeric_limits<std::int16_t>::max()) return 0;
    return static_cast<std::int16_t>(value);
}

std::string readinistr(const std::string& section, const std::string& key, const platform::profile_document& file) {
    // The size counts the terminating zero, which leaves 254 characters.
    constexpr std::size_t buffer_size = 255;
    return GetPrivateProfileStringA(section, key, " ", buffer_size, file);
}

}  // namespace loadermod
