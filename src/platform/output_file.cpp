#include "platform/output_file.h"

#include <cerrno>

#include "platform/file_moves.h"
#include "platform/path.h"
#include "platform/path_reach.h"
#include "platform/regular_file.h"

namespace platform {
namespace {

// The path with its folder resolved, for a file that need not exist.
std::string resolved(const std::string& path) {
    const platform::path_parts parts = split_path(path);
    const std::optional<std::string> folder = real_directory(parts.directory);
    return folder ? join_path(*folder, parts.name) : path;
}

}  // namespace

Status check_output(const std::string& path, const std::vector<const std::vector<std::string>*>& inputs, bool force) {
    if (!name_taken(path)) return Status::success();
    if (const std::optional<file_identity> output = identity_of(path)) {
        for (const std::vector<std::string>* paths : inputs)
            for (const std::string& input : *paths)
                if (identity_of(input) == output)
                    return Status::invalid("is one of the files this run reads; name another file");
    }
    // A device, FIFO or socket, or a link that leads nowhere, is never written over, whatever
    // --force says: refused here, before anything is read, as where it is written.
    const file_kind kind = kind_of(path);
    if (kind == file_kind::directory) return Status::from_errno(EISDIR);
    if (kind != file_kind::regular) return Status::not_a_regular_file();
    if (!force) return Status::failure(EEXIST, "already exists; --force replaces it");
    return Status::success();
}

bool same_output(const std::string& first, const std::string& second) {
    const std::optional<file_identity> one = identity_of(first), other = identity_of(second);
    if (one || other) return one == other;
    return resolved(first) == resolved(second);
}

}  // namespace platform
