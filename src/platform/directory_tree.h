#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/owned_handle.h"
#include "platform/status.h"

namespace platform {

// The subdirectories of a directory in byte order of their names, leaving out links to
// directories (a link may lead back up the tree) and hidden names, as file lists do, which are
// named apart with why; or why the directory cannot be read.
struct subdirectories {
    std::vector<std::string> names;
    std::vector<std::pair<std::string, std::string>> passed_over;  // name, why
    Status status;
};

subdirectories list_subdirectories(const std::string& directory);

// Every name in a directory, hidden ones too ("." and ".." aside), in byte order; or why the
// directory cannot be read.
struct directory_entries {
    std::vector<std::string> names;
    Status status;
};

directory_entries list_entries(const std::string& directory);

// The directory opened for finding files inside it by name; none where it cannot be opened.
file_descriptor open_directory(const std::string& directory);

// Whether a directory can be read (opened and listed), or why not.
Status directory_readable(const std::string& directory);

// Removes a directory that is empty, and only then (rmdir: never what it holds).
Status remove_empty_directory(const std::string& directory);

// Visits root and then, depth first, each of its subdirectories and theirs, in byte order of
// names. One directory is open at a time: each is read whole and closed before anything below it
// is visited. A directory that cannot be read is handed to unreadable instead, and the walk goes
// on with the next; a link to a directory or a hidden directory is handed to passed_over.
void walk_tree(const std::string& root, const std::function<void(const std::string& directory)>& visit,
               const std::function<void(const std::string& directory, const Status& status)>& unreadable,
               const std::function<void(const std::string& path, const std::string& why)>& passed_over);

}  // namespace platform
