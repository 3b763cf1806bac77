#include "tool/output_file.h"

#include <cerrno>

#include "platform/file_moves.h"
#include "platform/path.h"
#include "platform/path_reach.h"
#include "platform/regular_file.h"

namespace tool {
namespace {

// The path with its folder resolved, for a file that need not exist.
std::string resolved(const std::string& path) {
    const platform::path_parts parts = platform::split_path(path);
    const std::optional<std::string> folder = platform::real_directory(parts.directory);
    return folder ? platform::join_path(*folder, parts.name) : path;
}

}  // namespace

platform::Status check_output(const std::string& path, const std::vector<const std::vector<std::string>*>& inputs,
                              bool force) {
    if (!platform::name_taken(path)) return platform::Status::success();
    if (const std::optional<platform::file_identity> output = platform::identity_of(path)) {
        for (const std::vector<std::string>* paths : inputs)
            for (const std::string& input : *paths)
                if (platform::identity_of(input) == output)
                    return platform::Status::invalid("is one of the files this run reads; name another file");
    }
    // A device, FIFO or socket, or a link that leads nowhere, is never written over, whatever
    // --force says: refused here, before anything is read, as where it is written.
    const platform::file_kind kind = platform::kind_of(path);
    if (kind == platform::file_kind::directory) return platform::Status::from_errno(EISDIR);
    if (kind != platform::file_kind::regular) return platform::Status::not_a_regular_file();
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
