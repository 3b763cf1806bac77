#pragma once

#include <cstddef>
#include <functional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "parallel/ordered_parallel.h"
#include "platform/status.h"

namespace report {

// The list file's name until the user gives another.
inline constexpr const char* default_list_name = "sneslist.txt";

struct rom_list_observer {
    // Called after each entry with how many of the total are done.
    std::function<void(std::size_t done, std::size_t total)> progress;
    // Called for a file that could not be opened or read; it is left out and the list goes on.
    std::function<void(const std::string& path, const platform::Status& status)> unreadable;
    // A stop asked for here ends the list after the file in hand, unfinished.
    std::stop_token stop;
};

// How a list ended: whole, stopped by the observer's stop, or failed (no reader could start).
using list_end = parallel::parallel_end;

// Takes the text of a list piece by piece, as it is made.
using list_sink = std::function<void(std::string_view piece)>;

// The ROM list of the games list's entries in directory: heading, one entry per file that has a
// plausible title or a valid checksum pair, the count and the footer, every line ending in CR LF.
// It goes to sink in pieces of whole lines as it is made, so that a long list is written while
// its files are still being read. Unfinished where the observer's stop ended it or it failed.
list_end rom_list(const std::string& directory, const std::vector<std::string>& entries,
                  const rom_list_observer& observer, const list_sink& sink);
// The same list as one text.
std::string rom_list(const std::string& directory, const std::vector<std::string>& entries,
                     const rom_list_observer& observer = {});

// The list file's name must be usable as typed: not empty, no wildcards, and naming nothing yet
// or a regular file (checked before anyone is asked whether to replace it).
platform::Status check_list_name(const std::string& name);

// Whether a file of that name exists, which calls for the overwrite question.
bool list_file_exists(const std::string& name);

// Writes under name what make hands to its sink, replacing an existing file whole and
// atomically once make is done, where make says the text is whole; a text that is not (a list
// stopped, or failed, which is returned) is not written, and an existing file stays as it was. A
// name that cannot be written is told before make runs.
platform::Status write_list_file(const std::string& name, const std::function<list_end(const list_sink&)>& make);

}  // namespace report
