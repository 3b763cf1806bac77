/*
 * Derives the directory from the /proc/self/exe link; without it the current directory serves, or
 * empty text if that fails too.
 */
#include "platform/loaderdir.h"

#include <filesystem>
#include <system_error>

namespace platform {

std::string loaderdirectory() {
    std::error_code error;
    const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return std::filesystem::current_path(error).string();
    return executable.parent_path().string();
}

}  // namespace platform
