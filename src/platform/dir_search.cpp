/*
 * Finds directory entries by exact name, by name without regard to case, or by wildcard.
 * dir_search splits the path and picks the way: an empty last component looks inside the
 * directory, a wildcard scans it, and a plain name goes to find_entry. Candidates from these
 * searches must pass counts, which checks their kind with a stat that follows links.
 */
#include "platform/dir_search.h"

#include <dirent.h>
#include <sys/stat.h>

#include <string_view>

#include "platform/caseless_index.h"
#include "platform/owned_handle.h"
#include "platform/path.h"
#include "text/file_pattern.h"

namespace platform {
namespace {

bool counts(const std::string& full_path, search_for what) {
    struct stat info {};
    if (::stat(full_path.c_str(), &info) != 0) return false;
    if (S_ISREG(info.st_mode)) return true;
    return what == search_for::files_and_directories && S_ISDIR(info.st_mode);
}

bool has_wildcard(std::string_view s) { return s.find_first_of("*?") != std::string_view::npos; }

template <typename Accept>
std::string first_entry(const std::string& directory, search_for what, Accept accept) {
    const directory_stream dir(::opendir(directory.c_str()));
    if (!dir) return {};
    while (const dirent* entry = ::readdir(dir.get())) {
        // The name is tested first, so that only entries that fit cost a stat. Entries come in the
        // order readdir gives them, so which of several matches is returned is not fixed.
        if (accept(std::string_view(entry->d_name)) && counts(join_path(directory, entry->d_name), what))
            return entry->d_name;
    }
    return {};
}

}  // namespace

bool is_existing_directory(const std::string& path) {
    struct stat info {};
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool is_existing_file(const std::string& path) {
    struct stat info {};
    // Wider than counts: a device, FIFO or socket is an existing file here, though no search
    // returns it.
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

std::string dir_search(const std::string& path, search_for what) {
    if (path.empty()) return {};
    const path_parts parts = split_path(path);
    const std::string& directory = parts.directory;
    const std::string& last = parts.name;

    if (last.empty()) {
        if (!is_existing_directory(directory)) return {};
        if (what == search_for::files_and_directories) return ".";
        return first_entry(directory, what, [](std::string_view name) { return name.front() != '.'; });
    }
    if (has_wildcard(last)) {
        return first_entry(directory, what, [&](std::string_view name) {
            return name.front() != '.' && text::matches_piece(name, last);
        });
    }
    // This index lives for one call; callers with many lookups use find_entry with an index they
    // keep.
    caseless_index names;
    return find_entry(directory, last, what, names);
}

std::string find_entry(const std::string& directory, const std::string& name, search_for what, caseless_index& names) {
    if (name.empty()) return {};
    // The exact spelling wins over others, but only if its kind fits: in a search for files, a
    // directory "Data" does not hide a file "data".
    if (counts(join_path(directory, name), what)) return name;
    for (const std::string& stored : names.matches(directory, name))
        if (counts(join_path(directory, stored), what)) return stored;
    return {};
}

}  // namespace platform
