#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/status.h"

namespace dat {

// The DAT files inside a zip or 7z archive (entries named *.dat or *.xml, in any letter case),
// each read whole and handed to dat with its name, or with the reason it could not be read;
// before_reading is told the size an entry claims before it is read into memory. Returns the
// failure that stopped the reading of the archive, or success.
platform::Status archive_dats(
    const std::string& path, const std::function<void(std::uint64_t size)>& before_reading,
    const std::function<void(const std::string& entry, const platform::Status& status, std::string_view text)>& dat);

}  // namespace dat
