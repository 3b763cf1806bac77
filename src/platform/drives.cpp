#include "platform/drives.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "platform/dirsearch.h"
#include "platform/ownedhandle.h"
#include "platform/path.h"
#include "platform/textcase.h"

namespace platform {
namespace {

bool isunder(const std::string& path, const std::string& mountpoint) {
    if (mountpoint == "/") return !path.empty() && path.front() == '/';
    return path.starts_with(mountpoint) && (path.size() == mountpoint.size() || path[mountpoint.size()] == separator);
}

}  // namespace

drivetable::drivetable(std::vector<std::string> mountpoints, const std::string& currentdirectory) : drives_(std::move(mountpoints)) {
    if (std::find(drives_.begin(), drives_.end(), "/") == drives_.end()) drives_.push_back("/");
    std::sort(drives_.begin(), drives_.end(), [](const std::string& a, const std::string& b) {
        if (a == "/" || b == "/") return a == "/" && b != "/";
        return a < b;
    });
    drives_.erase(std::unique(drives_.begin(), drives_.end()), drives_.end());
    for (const auto& drive : drives_) current_[drive] = drive;
    setcurrentdirectory(currentdirectory);
}

std::string drivetable::driveof(const std::string& path) const {
    std::string best = "/";
    for (const auto& drive : drives_)
        if (isunder(path, drive) && drive.size() > best.size()) best = drive;
    return best;
}

std::string drivetable::currentdirectory(const std::string& drive) const {
    const auto found = current_.find(drive);
    return found == current_.end() ? drive : found->second;
}

void drivetable::setcurrentdirectory(const std::string& directory) {
    if (!directory.empty() && directory.front() == separator) current_[driveof(directory)] = directory;
}

std::string workingdirectory() {
    std::error_code failed;
    const std::filesystem::path current = std::filesystem::current_path(failed);
    return failed ? std::string(1, separator) : current.string();
}

std::string parentdirectory(const std::string& path) {
    std::string trimmed = path;
    while (trimmed.size() > 1 && trimmed.back() == separator) trimmed.pop_back();
    const auto slash = trimmed.find_last_of(separator);
    if (slash == std::string::npos) return trimmed;
    if (slash == 0) return std::string(1, separator);
    return trimmed.substr(0, slash);
}

std::string nearestdirectory(const std::string& text, const std::string& fallback) {
    if (text.empty() || text.front() != separator)
    {
        std::error_code failed;
        const std::filesystem::path absolute = std::filesystem::absolute(text, failed);
        return !failed && isexistingdirectory(text) ? absolute.lexically_normal().string() : fallback;
    }
    for (std::string candidate = text;; candidate = parentdirectory(candidate)) {
        if (isexistingdirectory(candidate)) return candidate;
        if (candidate == parentdirectory(candidate)) return fallback;
    }
}

std::vector<std::string> subdirectories(const std::string& directory) {
    std::vector<std::string> names;
    const directory_stream dir(::opendir(directory.c_str()));
    if (!dir) return names;
    while (const dirent* entry = ::readdir(dir.get())) {
        if (entry->d_name[0] == '.') continue;
        if (entry->d_type == DT_DIR || ((entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) &&
                                        isexistingdirectory(joinpath(directory, entry->d_name))))
            names.emplace_back(entry->d_name);
    }
    std::sort(names.begin(), names.end(), caselessless);
    return names;
}

}  // namespace platform
