#include "renaming/target_folder.h"

#include "text/text_case.h"

namespace renaming {
namespace {

// The token at the start of text, with its braces, and its value; nullopt where it is none.
std::optional<std::string> token_value(std::string_view token, const folder_values* values) {
    if (token == "{letter}") {
        if (!values) return std::string();
        const char first = values->name.empty() ? '#' : text::raised(values->name.front());
        return std::string(1, first >= 'A' && first <= 'Z' ? first : '#');
    }
    if (token == "{region}")
        return values ? std::string(values->game_region ? collection::region_name(*values->game_region) : "Unknown")
                      : std::string();
    if (token == "{list}") return values ? std::string(values->list) : std::string();
    return std::nullopt;
}

// A value as one folder's name: no separator, no NUL, not "." or "..", not empty.
std::string one_folder(std::string value) {
    for (char& c : value)
        if (c == '/' || c == '\0') c = '_';
    if (value.empty() || value == "." || value == "..") return "_";
    return value;
}

// Calls each with the text between tokens and each token's value in turn; false where a token
// is unknown.
template <typename Each>
bool expand(std::string_view pattern, const folder_values* values, Each each) {
    while (!pattern.empty()) {
        const auto open = pattern.find('{');
        each(pattern.substr(0, open), std::string_view());
        if (open == std::string_view::npos) return true;
        const auto close = pattern.find('}', open);
        const std::string_view token =
            pattern.substr(open, close == std::string_view::npos ? std::string_view::npos : close - open + 1);
        const auto value = token_value(token, values);
        if (!value) return false;
        each(std::string_view(), one_folder(*value));
        pattern.remove_prefix(open + token.size());
    }
    return true;
}

}  // namespace

platform::Status check_folder_pattern(std::string_view pattern) {
    if (pattern.empty()) return platform::Status::invalid("an empty folder pattern");
    if (!expand(pattern, nullptr, [](std::string_view, std::string_view) {}))
        return platform::Status::invalid("'" + std::string(pattern) +
                                         "' holds a token other than {letter}, {region} and {list}");
    return {};
}

std::string expanded_folder(std::string_view pattern, const folder_values& values) {
    std::string folder;
    expand(pattern, &values, [&](std::string_view text, std::string_view value) {
        folder += text;
        folder += value;
    });
    return folder;
}

}  // namespace renaming
