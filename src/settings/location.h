#pragma once

#include <string>

namespace settings {

// Where the loader keeps its settings file, and the directory it falls back to wherever the
// settings name none (the first games list, the picker's last resort).
struct location {
    std::string inifile;
    std::string fallback_dir;
};

// A portable loader, whose directory can be written, keeps yakroload.ini beside itself and falls
// back to its own directory. An installed one (in a system program directory such as /usr/bin,
// whoever runs it, or in a directory that cannot be written) keeps $XDG_CONFIG_HOME/yakroload/yakroload.ini
// ($HOME/.config/... where XDG_CONFIG_HOME is unset, empty or relative) and falls back to the
// user's home directory.
location locate_settings(const std::string& loader_dir);

// The user's home: $HOME, else the password database's entry for the user; "/" when that is no
// existing directory.
std::string home_directory();

}  // namespace settings
