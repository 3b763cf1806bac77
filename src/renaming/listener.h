#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace renaming {

// What a renaming run tells as it goes, for whoever shows it; each is called on the run's thread.
struct listener {
    // Of the files to read, how many are read so far.
    std::function<void(std::size_t read, std::size_t total)> progress;
    // A file moved from one path to another (in a dry run: to be moved), in the order made.
    std::function<void(const std::string& from, const std::string& to)> moved;
    // What the run says of a path: why it is refused, left as it is or not read, and each folder
    // it removes.
    std::function<void(const std::string& path, const std::string& text)> told;
};

}  // namespace renaming
