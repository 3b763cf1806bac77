/*
 * Thin wrappers over system calls that change or test names, with failures returned as a Status;
 * the two tests use lstat, so a link is judged itself and not its target.
 */
#include "platform/file_moves.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/temporary_file.h"

namespace platform {

Status move_without_replacing(const std::string& from, const std::string& to) {
    // The kernel checks and renames in one step, so no file can appear at the target in between.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) != 0) return Status::from_errno();
    return Status::success();
}

Status remove_file(const std::string& path) {
    if (::unlink(path.c_str()) != 0) return Status::from_errno();
    // A failure here comes after the unlink, so the name is already gone.
    return sync_directory_of(path);
}

Status make_directories(const std::string& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    return error ? Status::from_errno(error.value()) : Status::success();
}

bool is_link(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

bool name_taken(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

}  // namespace platform
