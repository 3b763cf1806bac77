#include "platform/profile.h"

#include <cerrno>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/atomicfile.h"
#include "platform/textcase.h"

namespace {

struct profileline {
    std::string_view text;
    std::string_view end;  // the line's own terminator: CR LF, LF, CR or nothing at the very end
};

enum class linekind { other, section, comment, key };

struct parsedline {
    linekind kind = linekind::other;
    std::string_view name;  // section or key name, trimmed
    std::string_view value; // key value, untrimmed
};

bool isprofileblank(char c) { return c == ' ' || c == '\t' || c == '\v'; }

std::string_view trimblanks(std::string_view s) {
    while (!s.empty() && isprofileblank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isprofileblank(s.back())) s.remove_suffix(1);
    return s;
}

std::string_view trimspaces(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

std::vector<profileline> splitlines(std::string_view content) {
    std::vector<profileline> lines;
    std::size_t start = 0;
    while (start < content.size()) {
        std::size_t end = content.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            lines.push_back({content.substr(start), {}});
            break;
        }
        const std::size_t endlength = (content[end] == '\r' && end + 1 < content.size() && content[end + 1] == '\n') ? 2 : 1;
        lines.push_back({content.substr(start, end - start), content.substr(end, endlength)});
        start = end + endlength;
    }
    return lines;
}

parsedline parse(std::string_view text) {
    const std::string_view trimmed = trimblanks(text);
    if (trimmed.empty()) return {};
    if (trimmed.front() == '[') {
        std::string_view name = trimmed.substr(1);
        const auto close = name.find(']');
        if (close != std::string_view::npos) name = name.substr(0, close);
        return {linekind::section, trimblanks(name), {}};
    }
    if (trimmed.front() == ';') return {linekind::comment, {}, {}};
    const auto equals = text.find('=');
    if (equals == std::string_view::npos) return {};
    return {linekind::key, trimblanks(text.substr(0, equals)), text.substr(equals + 1)};
}

// Where a section's lines lie: its header, the last key line in it, the key asked for.
struct sectionplace {
    std::optional<std::size_t> header;
    std::optional<std::size_t> lastkey;
    std::optional<std::size_t> key;
};

sectionplace locate(const std::vector<profileline>& lines, std::string_view section, std::string_view key) {
    sectionplace place;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const parsedline line = parse(lines[i].text);
        if (line.kind == linekind::section) {
            if (place.header) break;  // only the first section of that name counts
            if (platform::samecaseless(line.name, section)) place.header = i;
        } else if (place.header && line.kind == linekind::key) {
            place.lastkey = i;
            if (!place.key && platform::samecaseless(line.name, key)) place.key = i;
        }
    }
    return place;
}

std::optional<std::string> readvalue(const std::string& section, const std::string& key, const std::string& file) {
    std::string content;
    if (!platform::readwholefile(file, content)) return std::nullopt;
    const auto lines = splitlines(content);
    const sectionplace place = locate(lines, trimspaces(section), trimspaces(key));
    if (!place.key) return std::nullopt;
    std::string_view value = trimblanks(parse(lines[*place.key].text).value);
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return std::string(value);
}

std::uint32_t parseinteger(std::string_view text) {
    while (!text.empty() && isprofileblank(text.front())) text.remove_prefix(1);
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
        if (l >= '0' && l <= '9') digit = static_cast<unsigned>(l - '0');
        else if (l >= 'a' && l <= 'f') digit = static_cast<unsigned>(l - 'a' + 10);
        else break;
        if (digit >= base) break;
        value = value * base + digit;
    }
    return negative ? 0u - value : value;
}

bool holdslinebreak(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

}  // namespace

std::int32_t GetPrivateProfileIntA(const std::string& section, const std::string& key,
                                   std::int32_t defaultvalue, const std::string& file) {
    const auto value = readvalue(section, key, file);
    if (!value || value->empty()) return defaultvalue;
    return static_cast<std::int32_t>(parseinteger(*value));
}

std::string GetPrivateProfileStringA(const std::string& section, const std::string& key,
                                     const std::string& defaultvalue, std::size_t size,
                                     const std::string& file) {
    if (size == 0) return {};
    std::string value;
    if (auto stored = readvalue(section, key, file)) {
        value = std::move(*stored);
    } else {
        value = defaultvalue;
        while (!value.empty() && value.back() == ' ') value.pop_back();
    }
    if (value.size() > size - 1) value.resize(size - 1);
    return value;
}

platform::Status WritePrivateProfileStringA(const std::string& section, const std::string& key,
                                            const std::string& value, const std::string& file) {
    if (holdslinebreak(section) || holdslinebreak(key) || holdslinebreak(value))
        return platform::Status::failure(EINVAL, "a settings value may not hold a line break");

    std::string content;
    const platform::Status read = platform::readwholefile(file, content);
    if (!read && read.error != ENOENT) return read;

    const std::string_view sectionname = trimspaces(section);
    const std::string_view keyname = trimspaces(key);
    const auto lines = splitlines(content);
    const sectionplace place = locate(lines, sectionname, keyname);

    std::string updated;
    updated.reserve(content.size() + section.size() + key.size() + value.size() + 8);
    auto keyline = [&](std::string_view name) { return std::string(name) + "=" + value + "\r\n"; };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (place.key && i == *place.key) {
            updated += keyline(parse(lines[i].text).name);
            continue;
        }
        updated.append(lines[i].text);
        updated.append(lines[i].end.empty() ? std::string_view("\r\n") : lines[i].end);
        if (!place.key && place.header && i == place.lastkey.value_or(*place.header))
            updated += keyline(keyname);
    }
    if (!place.header) {
        updated += "[";
        updated += sectionname;
        updated += "]\r\n";
        updated += keyline(keyname);
    }
    return platform::replacefile(file, updated);
}
