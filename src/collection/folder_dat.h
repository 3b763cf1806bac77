#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/status.h"

namespace collection {

// A dump list of files, in Logiqx XML, as the fixdat is written: one game per loose file, named by
// its name without the extension, with one rom of the file's name, size, CRC32, MD5 and SHA-1 as
// the file is (copier header and all); one game per zip or 7z archive, named by the archive, with
// a rom for each of its entries named like images (every entry with all). What could not be read
// is handed back with why and left out; so is a name XML cannot hold.
struct folder_dat {
    std::string xml;
    std::vector<std::pair<std::string, platform::Status>> unreadable;
    std::vector<std::string> left_out;
    platform::Status failure;  // of the readers themselves, which ended the reading
};

folder_dat dat_of_files(const std::vector<std::string>& files, bool all, std::string_view name,
                        std::string_view version,
                        const std::function<void(std::size_t done, std::size_t total)>& progress);

}  // namespace collection
