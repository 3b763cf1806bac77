/*
 * Matches file names against wildcard lists. The constructor cuts the list at its semicolons, and
 * matches tries the pieces in turn until one fits. Each piece is trimmed and checked for the
 * special dot forms before wildcard_match compares it.
 */
#include "text/file_pattern.h"

#include "text/text_case.h"

namespace text {
namespace {

bool wildcard_match(std::string_view name, std::string_view pattern) {
    std::size_t n = 0, p = 0;
    std::size_t star_pattern = std::string_view::npos, star_name = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            // Remembers the latest star, which at first stands for no characters.
            star_pattern = p++;
            star_name = n;
        } else if (p < pattern.size() && (pattern[p] == '?' || lowered(pattern[p]) == lowered(name[n]))) {
            ++p;
            ++n;
        } else if (star_pattern != std::string_view::npos) {
            // On a mismatch the latest star takes one more character and matching resumes after
            // it. With "*ab" and "aab", the second "a" fails against "b", the star takes the first
            // "a", and "ab" then fits.
            p = star_pattern + 1;
            n = ++star_name;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

}  // namespace

bool matches_piece(std::string_view name, std::string_view piece) {
    while (!piece.empty() && piece.front() == ' ') piece.remove_prefix(1);
    while (!piece.empty() && piece.back() == ' ') piece.remove_suffix(1);
    if (piece.empty()) return false;
    // Taken literally it would demand a dot and miss a name such as "readme".
    if (piece == "*.*") return true;
    if (piece.back() == '.') {
        piece.remove_suffix(1);
        return name.find('.') == std::string_view::npos && wildcard_match(name, piece);
    }
    return wildcard_match(name, piece);
}

file_pattern::file_pattern(std::string_view pattern_list) {
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = pattern_list.find(';', start);
        pieces_.emplace_back(pattern_list.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
}

bool file_pattern::matches(std::string_view name) const {
    for (const auto& piece : pieces_)
        if (matches_piece(name, piece)) return true;
    return false;
}

}  // namespace text
