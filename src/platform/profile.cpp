#include "platform/profile.h"

#include <cerrno>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/text_case.h"

namespace {

struct profile_line {
    std::string_view text;
    std::string_view end;  // the line's own terminator: CR LF, LF, CR or nothing at the very end
};

enum class line_kind { other, section, comment, key };

struct parsed_line {
    line_kind kind = line_kind::other;
    std::string_view name;   // section or key name, trimmed
    std::string_view value;  // key value, untrimmed
};

bool is_profile_blank(char c) { return c == ' ' || c == '\t' || c == '\v'; }

std::string_view trim_blanks(std::string_view s) {
    while (!s.empty() && is_profile_blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && is_profile_blank(s.back())) s.remove_suffix(1);
    return s;
}

std::string_view trim_spaces(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

std::vector<profile_line> split_lines(std::string_view content) {
    std::vector<profile_line> lines;
    std::size_t start = 0;
    while (start < content.size()) {
        std::size_t end = content.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            lines.push_back({content.substr(start), {}});
            break;
        }
        const std::size_t end_length =
            (content[end] == '\r' && end + 1 < content.size() && content[end + 1] == '\n') ? 2 : 1;
        lines.push_back({content.substr(start, end - start), content.substr(end, end_length)});
        start = end + end_length;
    }
    return lines;
}

parsed_line parse(std::string_view text) {
    const std::string_view trimmed = trim_blanks(text);
    if (trimmed.empty()) return {};
    if (trimmed.front() == '[') {
        std::string_view name = trimmed.substr(1);
        const auto close = name.find(']');
        if (close != std::string_view::npos) name = name.substr(0, close);
        return {line_kind::section, trim_blanks(name), {}};
    }
    if (trimmed.front() == ';') return {line_kind::comment, {}, {}};
    const auto equals = text.find('=');
    if (equals == std::string_view::npos) return {};
    return {line_kind::key, trim_blanks(text.substr(0, equals)), text.substr(equals + 1)};
}

// Where a section's lines lie: its header, the last key line in it, the key asked for.
struct section_place {
    std::optional<std::size_t> header;
    std::optional<std::size_t> last_key;
    std::optional<std::size_t> key;
};

section_place locate(const std::vector<profile_line>& lines, std::string_view section, std::string_view key) {
    section_place place;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const parsed_line line = parse(lines[i].text);
        if (line.kind == line_kind::section) {
            if (place.header) break;  // only the first section of that name counts
            if (platform::same_caseless(line.name, section)) place.header = i;
        } else if (place.header && line.kind == line_kind::key) {
            place.last_key = i;
            if (!place.key && platform::same_caseless(line.name, key)) place.key = i;
        }
    }
    return place;
}

std::optional<std::string> read_value(const std::string& section, const std::string& key, const std::string& file) {
    std::string content;
    if (!platform::read_whole_file(file, content)) return std::nullopt;
    const auto lines = split_lines(content);
    const section_place place = locate(lines, trim_spaces(section), trim_spaces(key));
    if (!place.key) return std::nullopt;
    std::string_view value = trim_blanks(parse(lines[*place.key].text).value);
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return std::string(value);
}

std::uint32_t parse_integer(std::string_view text) {
    while (!text.empty() && is_profile_blank(text.front())) text.remove_prefix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    unsigned base = 10;
    if (text.size() > 2 && text[0] == '0') {
        const char prefix = platform::lowered(text[1]);
        base = prefix == 'x' ? 16 : prefix == 'o' ? 8 : prefix == 'b' ? 2 : 10;
        if (base != 10) text.remove_prefix(2);
    }
    std::uint32_t value = 0;
    for (char c : text) {
        const char l = platform::lowered(c);
        unsigned digit = 0;
        if (l >= '0' && l <= '9')
            digit = static_cast<unsigned>(l - '0');
        else if (l >= 'a' && l <= 'f')
            digit = static_cast<unsigned>(l - 'a' + 10);
        else
            break;
        if (digit >= base) break;
        value = value * base + digit;
    }
    return negative ? 0u - value : value;
}

bool holds_line_break(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

}  // namespace

std::int32_t GetPrivateProfileIntA(const std::string& section, const std::string& key, std::int32_t default_value,
                                   const std::string& file) {
    const auto value = read_value(section, key, file);
    if (!value || value->empty()) return default_value;
    return static_cast<std::int32_t>(parse_integer(*value));
}

std::string GetPrivateProfileStringA(const std::string& section, const std::string& key,
                                     const std::string& default_value, std::size_t size, const std::string& file) {
    if (size == 0) return {};
    std::string value;
    if (auto stored = read_value(section, key, file)) {
        value = std::move(*stored);
    } else {
        value = default_value;
        while (!value.empty() && value.back() == ' ') value.pop_back();
    }
    if (value.size() > size - 1) value.resize(size - 1);
    return value;
}

platform::Status WritePrivateProfileStringA(const std::string& section, const std::string& key,
                                            const std::string& value, const std::string& file) {
    if (holds_line_break(section) || holds_line_break(key) || holds_line_break(value))
        return platform::Status::failure(EINVAL, "a settings value may not hold a line break");

    std::string content;
    const platform::Status read = platform::read_whole_file(file, content);
    if (!read && read.error != ENOENT) return read;

    const std::string_view section_name = trim_spaces(section);
    const std::string_view key_name = trim_spaces(key);
    const auto lines = split_lines(content);
    const section_place place = locate(lines, section_name, key_name);

    std::string updated;
    updated.reserve(content.size() + section.size() + key.size() + value.size() + 8);
    auto key_line = [&](std::string_view name) { return std::string(name) + "=" + value + "\r\n"; };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (place.key && i == *place.key) {
            updated += key_line(parse(lines[i].text).name);
            continue;
        }
        updated.append(lines[i].text);
        updated.append(lines[i].end.empty() ? std::string_view("\r\n") : lines[i].end);
        if (!place.key && place.header && i == place.last_key.value_or(*place.header)) updated += key_line(key_name);
    }
    if (!place.header) {
        updated += "[";
        updated += section_name;
        updated += "]\r\n";
        updated += key_line(key_name);
    }
    return platform::replace_file(file, updated);
}
