#pragma once

#include <functional>
#include <string>

#include "platform/status.h"
#include "rom/game_details.h"
#include "rom/header_probe.h"

namespace archives {

// The details panel of each image entry of a zip or 7z archive, reading each entry only as far
// as the locator and the record need; an entry's saved game is looked for beside the archive.
platform::Status archive_details(
    const std::string& path, bool all, const loadermod::header_locator& locator,
    const std::function<void(const std::string& entry, const loadermod::game_details&)>& game);

}  // namespace archives
