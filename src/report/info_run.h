#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "patch/patches_beside.h"
#include "platform/status.h"
#include "rom/game_details.h"
#include "rom/header_probe.h"

namespace report {

// What an info run tells, in the files' order.
struct info_listener {
    // An image's details, with the patches beside it (a loose image's).
    std::function<void(const std::string& file, const std::optional<std::string>& entry,
                       const loadermod::game_details& details, const std::vector<patch::patch_beside>& patches)>
        details;
    std::function<void(const std::string& path, const platform::Status& why)> unreadable;
};

// Reads the header of each file, and of each image entry of an archive (every entry with all),
// telling each to listen; whether every one could be read.
bool info_run(const std::vector<std::string>& files, bool all, const loadermod::header_locator& locator,
              const info_listener& listen);

}  // namespace report
