/*
 * Takes the parent of the /proc/self/exe link's target, or the current directory when that link
 * cannot be read.
 */
#include "platform/loader_dir.h"

#include <filesystem>
#include <system_error>

namespace platform {

std::string loader_directory() {
    std::error_code error;
    const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return std::filesystem::current_path(error).string();
    return executable.parent_path().string();
}

}  // namespace platform
