#include "settings/location.h"

#include <cstdlib>

#include "platform/dir_search.h"
#include "platform/path.h"
#include "platform/user_places.h"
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
    // A home of "/" gives "/.config", not "//.config": this path is shown, never compared.
    return platform::child_path(home_directory(), ".config");
}

// The system's program directories: a loader there is an installed copy, whoever runs it (root
// can write them, and must not leave a settings file among the programs).
bool is_system_program_directory(const std::string& directory) {
    for (const char* system : {"/usr/bin", "/usr/games", "/usr/local/bin", "/usr/local/games", "/bin"})
        if (directory == system) return true;
    return false;
}

}  // namespace

std::string home_directory() {
    std::string home = environment("HOME");
    if (home.empty()) home = platform::account_home_directory();
    return platform::is_existing_directory(home) ? home : std::string(1, platform::separator);
}

location locate_settings(const std::string& loader_dir) {
    if (!is_system_program_directory(loader_dir) && platform::may_write_in(loader_dir))
        return {ini_file_for(loader_dir), loader_dir};
    return {platform::join_path(platform::join_path(config_home(), "yakroload"), "yakroload.ini"), home_directory()};
}

}  // namespace settings
