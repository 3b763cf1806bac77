#include "collection/companions.h"

#include <algorithm>

#include "text/text_case.h"

namespace collection {

bool companion_suffix(std::string_view suffix) {
    if (text::same_caseless(suffix, ".msu") || text::same_caseless(suffix, ".ips") ||
        text::same_caseless(suffix, ".bps"))
        return true;
    if (suffix.size() < 6 || suffix[0] != '-' || !text::same_caseless(suffix.substr(suffix.size() - 4), ".pcm"))
        return false;
    const std::string_view number = suffix.substr(1, suffix.size() - 5);
    return std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::optional<std::string_view> companion_stem(std::string_view name) {
    // -N.pcm ends at the last dash; the others are four characters long.
    const auto dash = name.rfind('-');
    if (dash != std::string_view::npos && dash > 0 && companion_suffix(name.substr(dash))) return name.substr(0, dash);
    if (name.size() > 4 && companion_suffix(name.substr(name.size() - 4))) return name.substr(0, name.size() - 4);
    return std::nullopt;
}

}  // namespace collection
