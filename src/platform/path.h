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

// A directory as one form of it: without the separators that end it ("/home/me/games/" is
// "/home/me/games"), but the root, which is all separators, stays "/".
inline std::string without_trailing_separators(std::string_view directory) {
    const auto last = directory.find_last_not_of(separator);
    if (last == std::string_view::npos) return directory.empty() ? std::string() : std::string(1, separator);
    return std::string(directory.substr(0, last + 1));
}

// A path split at its last separator: the directory that holds what it names (the root for "/x",
// "." for a bare name) and the name (empty for a path that ends in the separator). A backslash
// is a character of a name here, as it is to the system.
struct path_parts {
    std::string directory;
    std::string name;
};

inline path_parts split_path(std::string_view path) {
    const auto slash = path.find_last_of(separator);
    if (slash == std::string_view::npos) return {".", std::string(path)};
    return {slash == 0 ? std::string(1, separator) : std::string(path.substr(0, slash)),
            std::string(path.substr(slash + 1))};
}

}  // namespace platform
