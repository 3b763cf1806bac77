#pragma once

#include <string>
#include <string_view>

namespace platform {

inline constexpr char separator = '/';

// Directory, separator, name: the separator is added in every case, so the root "/" gives
// "//name" (the same file). Joining always the same way keeps a path on the command line and in
// the settings file exactly as the user saw it.
inline std::string join_path(std::string_view directory, std::string_view name) {
    std::string path;
    path.reserve(directory.size() + 1 + name.size());
    path.append(directory);
    path.push_back(separator);
    path.append(name);
    return path;
}

// The path of name inside directory as a directory browser shows it: the root gives "/name".
inline std::string child_path(std::string_view directory, std::string_view name) {
    std::string path(directory);
    if (path.empty() || path.back() != separator) path.push_back(separator);
    path.append(name);
    return path;
}

}  // namespace platform
