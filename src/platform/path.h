#pragma once

#include <string>
#include <string_view>

namespace platform {

inline constexpr char separator = '/';

// Directory, separator, name: the separator is added in every case, so the root "/" gives
// "//name", as a drive root gives two separators on the loader's original platform.
inline std::string joinpath(std::string_view directory, std::string_view name) {
    std::string path;
    path.reserve(directory.size() + 1 + name.size());
    path.append(directory);
    path.push_back(separator);
    path.append(name);
    return path;
}

// The path of name inside directory as a directory browser shows it: the root gives "/name".
inline std::string childpath(std::string_view directory, std::string_view name) {
    std::string path(directory);
    if (path.empty() || path.back() != separator) path.push_back(separator);
    path.append(name);
    return path;
}

}  // namespace platform
