/*
 * Models mount points as drives, each with a remembered directory, and holds the path helpers of a
 * directory picker. The drive_table constructor puts its list in order, gives each drive its own
 * root as current directory, then overwrites the entry of the drive that holds the starting
 * directory. nearest_directory climbs by parent_directory until a directory exists, and
 * subdirectories lists what lies below one.
 */
#include "platform/drives.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "platform/dir_search.h"
#include "platform/owned_handle.h"
#include "platform/path.h"
#include "text/caseless_sort.h"

namespace platform {
namespace {

// The prefix must end at a component boundary: "/mnt/usb" holds "/mnt/usb/a" but not "/mnt/usb2".
// The root is handled apart because it already ends in the separator.
bool is_under(const std::string& path, const std::string& mount_point) {
    if (mount_point == "/") return !path.empty() && path.front() == '/';
    return path.starts_with(mount_point) &&
           (path.size() == mount_point.size() || path[mount_point.size()] == separator);
}

}  // namespace

drive_table::drive_table(std::vector<std::string> mount_points, const std::string& current_directory)
    : drives_(std::move(mount_points)) {
    // drive_of answers "/" when no other mount point fits, so the root must be in the list.
    if (std::find(drives_.begin(), drives_.end(), "/") == drives_.end()) drives_.push_back("/");
    std::sort(drives_.begin(), drives_.end(), [](const std::string& a, const std::string& b) {
        if (a == "/" || b == "/") return a == "/" && b != "/";
        return a < b;
    });
    // unique drops only adjacent duplicates, hence after the sort.
    drives_.erase(std::unique(drives_.begin(), drives_.end()), drives_.end());
    for (const auto& drive : drives_) current_[drive] = drive;
    set_current_directory(current_directory);
}

std::string drive_table::drive_of(const std::string& path) const {
    std::string best = "/";
    for (const auto& drive : drives_)
        if (is_under(path, drive) && drive.size() > best.size()) best = drive;
    return best;
}

std::string drive_table::current_directory(const std::string& drive) const {
    const auto found = current_.find(drive);
    return found == current_.end() ? drive : found->second;
}

void drive_table::set_current_directory(const std::string& directory) {
    // A relative or empty directory is ignored, which leaves every drive at its root.
    if (!directory.empty() && directory.front() == separator) current_[drive_of(directory)] = directory;
}

std::string working_directory() {
    std::error_code failed;
    const std::filesystem::path current = std::filesystem::current_path(failed);
    return failed ? std::string(1, separator) : current.string();
}

std::string parent_directory(const std::string& path) {
    std::string trimmed = path;
    while (trimmed.size() > 1 && trimmed.back() == separator) trimmed.pop_back();
    const auto slash = trimmed.find_last_of(separator);
    // A bare name is its own parent, as the root is; nearest_directory relies on this fixed point
    // to end its climb.
    if (slash == std::string::npos) return trimmed;
    if (slash == 0) return std::string(1, separator);
    return trimmed.substr(0, slash);
}

std::string nearest_directory(const std::string& text, const std::string& fallback) {
    // Relative text is not climbed: it exists as a directory itself or the fallback is returned.
    if (text.empty() || text.front() != separator) {
        std::error_code failed;
        const std::filesystem::path absolute = std::filesystem::absolute(text, failed);
        return !failed && is_existing_directory(text) ? absolute.lexically_normal().string() : fallback;
    }
    // With only "/mnt" existing, "/mnt/a/b" is tried, then "/mnt/a", then "/mnt" is returned.
    for (std::string candidate = text;; candidate = parent_directory(candidate)) {
        if (is_existing_directory(candidate)) return candidate;
        if (candidate == parent_directory(candidate)) return fallback;
    }
}

std::vector<std::string> subdirectories(const std::string& directory) {
    std::vector<std::string> names;
    const directory_stream dir(::opendir(directory.c_str()));
    if (!dir) return names;
    while (const dirent* entry = ::readdir(dir.get())) {
        if (entry->d_name[0] == '.') continue;
        // The entry type settles most cases without a stat; links to directories are listed too.
        if (entry->d_type == DT_DIR || ((entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) &&
                                        is_existing_directory(join_path(directory, entry->d_name))))
            names.emplace_back(entry->d_name);
    }
    text::sort_caseless(names);
    return names;
}

}  // namespace platform
