#pragma once

#include <algorithm>
#include <string>
#include <string_view>

// Letter case as the loader's names compare it: ASCII letters only, bytes as they are otherwise.
namespace platform {

inline char lowered(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

inline char raised(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

inline std::string folded(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), lowered);
    return lower;
}

inline bool same_caseless(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return lowered(x) == lowered(y); });
}

// Order without regard to case (bytes as unsigned), ties broken by the exact bytes.
inline bool caseless_less(std::string_view a, std::string_view b) {
    const auto key = [](char c) { return static_cast<unsigned char>(lowered(c)); };
    const bool less = std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                                   [&](char x, char y) { return key(x) < key(y); });
    if (less || !same_caseless(a, b)) return less;
    return a < b;
}

}  // namespace platform
