#include "tool/output_file.h"

#include <limits.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>

#include "platform/path.h"
#include "platform/regular_file.h"

namespace tool {
namespace {

// The path with its folder resolved, for a file that need not exist.
std::string resolved(const std::string& path) {
    const platform::path_parts parts = platform::split_path(path);
    char folder[PATH_MAX];
    if (::realpath(parts.directory.c_str(), folder) == nullptr) return path;
    return platform::join_path(folder, parts.name);
}

}  // namespace

platform::Status check_output(const std::string& path, const std::vector<const std::vector<std::string>*>& inputs,
                              bool force) {
    struct stat link {};
    if (::lstat(path.c_str(), &link) != 0) return platform::Status::success();
    if (const std::optional<platform::file_identity> output = platform::identity_of(path)) {
        for (const std::vector<std::string>* paths : inputs)
            for (const std::string& input : *paths)
                if (platform::identity_of(input) == output)
                    return platform::Status::invalid("is one of the files this run reads; name another file");
    }
    // A device, FIFO or socket, or a link that leads nowhere, is never written over, whatever
    // --force says: refused here, before anything is read, as where it is written.
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return platform::Status::not_a_regular_file();
    if (S_ISDIR(info.st_mode)) return platform::Status::from_errno(EISDIR);
    if (!S_ISREG(info.st_mode)) return platform::Status::not_a_regular_file();
    if (!force) return platform::Status::failure(EEXIST, "already exists; --force replaces it");
    return platform::Status::success();
}

bool same_output(const std::string& first, const std::string& second) {
    const std::optional<platform::file_identity> one = platform::identity_of(first),
                                                 other = platform::identity_of(second);
    if (one || other) return one == other;
    return resolved(first) == resolved(second);
}

}  // namespace tool
