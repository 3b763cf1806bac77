/*
 * Tests names against a ";"-separated list of wildcard patterns without regard to letter case. The
 * constructor only splits the list; matchespiece trims blanks and settles the special forms at
 * match time, then leaves the rest to wildcardmatch.
 */
#include "platform/filepattern.h"

#include "platform/textcase.h"

namespace platform {
namespace {

bool wildcardmatch(std::string_view name, std::string_view pattern) {
    std::size_t n = 0, p = 0;
    std::size_t starpattern = std::string_view::npos, starname = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starpattern = p++;
            starname = n;
        } else if (p < pattern.size() && (pattern[p] == '?' || lowered(pattern[p]) == lowered(name[n]))) {
            ++p;
            ++n;
        } else if (starpattern != std::string_view::npos) {
            // Backtracks to the last "*" and lets it take one more character. For "abab" and
            // "*ab", the pattern runs out after the first "ab", so the star grows until it covers
            // "ab" and the rest fits.
            p = starpattern + 1;
            n = ++starname;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

}  // namespace

bool matchespiece(std::string_view name, std::string_view piece) {
    while (!piece.empty() && piece.front() == ' ') piece.remove_prefix(1);
    while (!piece.empty() && piece.back() == ' ') piece.remove_suffix(1);
    // An empty piece matches nothing, so the trailing ";" in "*.zip;" adds no names.
    if (piece.empty()) return false;
    if (piece == "*.*") return true;
    // A final dot asks for names without any dot: "*." takes "readme" but not "readme.txt".
    if (piece.back() == '.') {
        piece.remove_suffix(1);
        return name.find('.') == std::string_view::npos && wildcardmatch(name, piece);
    }
    return wildcardmatch(name, piece);
}

filepattern::filepattern(std::string_view patternlist) {
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = patternlist.find(';', start);
        pieces_.emplace_back(patternlist.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
}

bool filepattern::matches(std::string_view name) const {
    for (const auto& piece : pieces_)
        if (matchespiece(name, piece)) return true;
    return false;
}

}  // namespace platform
