#include "settings/location.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/dir_search.h"
#include "platform/path.h"
#include "settings/settings.h"

namespace settings {
namespace {

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string config_home() {
    const std::string configured = environment("XDG_CONFIG_HOME");
    if (!configured.empty() && configured.front() == platform::separator) return configured;
    return platform::join_path(home_directory(), ".config");
}

}  // namespace

std::string home_directory() {
    std::string home = environment("HOME");
    if (home.empty()) {
        if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir) home = entry->pw_dir;
    }
    return platform::is_existing_directory(home) ? home : std::string(1, platform::separator);
}

location locate_settings(const std::string& loader_dir) {
    if (::access(loader_dir.c_str(), W_OK) == 0) return {ini_file_for(loader_dir), loader_dir};
    return {platform::join_path(platform::join_path(config_home(), "yakroload"), "yakroload.ini"), home_directory()};
}

}  // namespace settings
