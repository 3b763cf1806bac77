#include "collection/game_name.h"

#include <algorithm>
#include <array>

#include "text/text_case.h"

namespace collection {
namespace {

constexpr language code(char first, char second) {
    return static_cast<language>(static_cast<unsigned char>(first) << 8 | static_cast<unsigned char>(second));
}

// The regions the lists write, each with the language its releases are in where one is plain.
struct region_entry {
    std::string_view name;
    language spoken;  // 0 where the region implies none
};
constexpr auto regions = std::to_array<region_entry>({
    {"World", code('E', 'n')},
    {"USA", code('E', 'n')},
    {"Europe", code('E', 'n')},
    {"UK", code('E', 'n')},
    {"Australia", code('E', 'n')},
    {"Canada", code('E', 'n')},
    {"New Zealand", code('E', 'n')},
    {"Ireland", code('E', 'n')},
    {"South Africa", code('E', 'n')},
    {"Japan", code('J', 'a')},
    {"Germany", code('D', 'e')},
    {"Austria", code('D', 'e')},
    {"France", code('F', 'r')},
    {"Spain", code('E', 's')},
    {"Mexico", code('E', 's')},
    {"Argentina", code('E', 's')},
    {"Latin America", code('E', 's')},
    {"Chile", code('E', 's')},
    {"Italy", code('I', 't')},
    {"Brazil", code('P', 't')},
    {"Portugal", code('P', 't')},
    {"Korea", code('K', 'o')},
    {"China", code('Z', 'h')},
    {"Taiwan", code('Z', 'h')},
    {"Hong Kong", code('Z', 'h')},
    {"Netherlands", code('N', 'l')},
    {"Sweden", code('S', 'v')},
    {"Denmark", code('D', 'a')},
    {"Norway", code('N', 'o')},
    {"Finland", code('F', 'i')},
    {"Russia", code('R', 'u')},
    {"Poland", code('P', 'l')},
    {"Greece", code('E', 'l')},
    {"Croatia", code('H', 'r')},
    {"Czech", code('C', 's')},
    {"Hungary", code('H', 'u')},
    {"Turkey", code('T', 'r')},
    {"Belgium", 0},
    {"Switzerland", 0},
    {"Scandinavia", 0},
    {"Asia", 0},
    {"India", 0},
    {"Unknown", 0},
});

// Short forms collectors type for the regions they want first.
struct region_alias {
    std::string_view alias, name;
};
constexpr std::array<region_alias, 6> aliases{{
    {"US", "USA"},
    {"EU", "Europe"},
    {"EUR", "Europe"},
    {"JP", "Japan"},
    {"JPN", "Japan"},
    {"W", "World"},
}};

struct kind_entry {
    std::string_view word;  // as --exclude takes it
    unsigned kind;
};
constexpr std::array<kind_entry, 9> kinds{{
    {"beta", beta},
    {"proto", proto},
    {"demo", demo},
    {"sample", sample},
    {"program", program},
    {"bios", bios},
    {"pirate", pirate},
    {"unlicensed", unlicensed},
    {"aftermarket", aftermarket},
}};

// The tags that mark a kind, each alone or followed by a number or a letter: (Beta 2).
struct kind_tag {
    std::string_view tag;
    unsigned kind;
};
constexpr std::array<kind_tag, 9> kind_tags{{
    {"Beta", beta},
    {"Proto", proto},
    {"Demo", demo},
    {"Auto Demo", demo},
    {"Sample", sample},
    {"Program", program},
    {"Pirate", pirate},
    {"Unl", unlicensed},
    {"Aftermarket", aftermarket},
}};

bool is_blank(char c) { return c == ' ' || c == '\t'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_upper(char c) { return c >= 'A' && c <= 'Z'; }
bool is_lower(char c) { return c >= 'a' && c <= 'z'; }

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
    return text;
}

// The values of a tag whose comma-separated parts, trimmed, all read as values; nullopt where
// one does not.
template <typename Value, typename Read>
std::optional<std::vector<Value>> values_of(std::string_view tag, Read read) {
    std::vector<Value> values;
    for (;;) {
        const auto comma = tag.find(',');
        const std::optional<Value> value = read(trimmed(tag.substr(0, comma)));
        if (!value) return std::nullopt;
        values.push_back(*value);
        if (comma == std::string_view::npos) return values;
        tag.remove_prefix(comma + 1);
    }
}

// Keeps what the first tag of one meaning read; a later one of it is kept nowhere. Whether the
// tag had that meaning.
template <typename Value>
bool keep_first(std::optional<Value> read, Value& kept, bool& have) {
    if (!read) return false;
    if (!have) kept = std::move(*read);
    have = true;
    return true;
}

// A word or number: digits read as their number, a letter A to Z as 1 to 26.
std::optional<std::uint32_t> revision_part(std::string_view part) {
    if (part.size() == 1 && is_upper(part[0])) return static_cast<std::uint32_t>(part[0] - 'A' + 1);
    if (part.empty() || part.size() > 9 || !std::all_of(part.begin(), part.end(), is_digit)) return std::nullopt;
    std::uint32_t value = 0;
    for (const char c : part) value = value * 10 + static_cast<std::uint32_t>(c - '0');
    return value;
}

// One dot-separated piece of a revision, added to its parts: a number or a letter as
// revision_part reads them, or a letter with a number after it ("A1", after "A" and before "B").
bool add_revision_piece(std::string_view piece, std::vector<std::uint32_t>& parts) {
    if (piece.size() > 1 && is_upper(text::raised(piece[0])) && is_digit(piece[1])) {
        const auto number = revision_part(piece.substr(1));
        if (!number) return false;
        parts.push_back(static_cast<std::uint32_t>(text::raised(piece[0]) - 'A' + 1));
        parts.push_back(*number);
        return true;
    }
    const auto part = revision_part(piece.size() == 1 ? std::string(1, text::raised(piece[0])) : std::string(piece));
    if (part) parts.push_back(*part);
    return part.has_value();
}

// "Rev 2", "Rev B", "REV-A", "Rev A1", "Rev 1.1", "v1.1", in any letter case: its parts.
std::optional<std::vector<std::uint32_t>> revision_of(std::string_view tag) {
    if (tag.size() > 4 && text::same_caseless(tag.substr(0, 3), "rev") && (tag[3] == ' ' || tag[3] == '-'))
        tag.remove_prefix(4);
    else if (tag.size() > 1 && (tag[0] == 'v' || tag[0] == 'V') && is_digit(tag[1]))
        tag.remove_prefix(1);
    else
        return std::nullopt;
    std::vector<std::uint32_t> parts;
    for (;;) {
        const auto dot = tag.find('.');
        if (!add_revision_piece(tag.substr(0, dot), parts)) return std::nullopt;
        if (dot == std::string_view::npos) return parts;
        tag.remove_prefix(dot + 1);
    }
}

unsigned kind_of_tag(std::string_view tag) {
    for (const kind_tag& entry : kind_tags) {
        if (!tag.starts_with(entry.tag)) continue;
        const std::string_view rest = tag.substr(entry.tag.size());
        if (rest.empty() || (rest.size() > 1 && rest[0] == ' ' && revision_part(rest.substr(1)))) return entry.kind;
    }
    return 0;
}

std::optional<language> language_code(std::string_view part) {
    if (part.size() != 2 || !is_upper(part[0]) || !is_lower(part[1])) return std::nullopt;
    return code(part[0], part[1]);
}

std::optional<region> exact_region(std::string_view name) {
    for (std::size_t i = 0; i < regions.size(); ++i)
        if (regions[i].name == name) return static_cast<region>(i);
    return std::nullopt;
}

// One tag's meaning added to facts: the first region tag and the first language tag count, and
// later ones of either are neither; a tag of neither kind nor a revision is another tag.
void read_tag(std::string_view tag, bool bracketed, name_facts& facts, bool& have_regions, bool& have_languages,
              bool& have_revision) {
    if (!bracketed) {
        if (keep_first(values_of<region>(tag, exact_region), facts.regions, have_regions) ||
            keep_first(values_of<language>(tag, language_code), facts.languages, have_languages) ||
            keep_first(revision_of(tag), facts.revision, have_revision))
            return;
        facts.kinds |= kind_of_tag(tag);
    }
    ++facts.other_tags;
}

// Where the title of a name ends: at the first " (" or " [".
std::size_t title_end(std::string_view name) {
    for (std::size_t i = 0; i + 1 < name.size(); ++i)
        if (is_blank(name[i]) && (name[i + 1] == '(' || name[i + 1] == '[')) return i;
    return name.size();
}

}  // namespace

std::optional<unsigned> kind_named(std::string_view word) {
    for (const kind_entry& entry : kinds)
        if (text::same_caseless(word, entry.word)) return entry.kind;
    return std::nullopt;
}

std::optional<region> region_named(std::string_view word) {
    for (const region_alias& alias : aliases)
        if (text::same_caseless(word, alias.alias)) return exact_region(alias.name);
    for (std::size_t i = 0; i < regions.size(); ++i)
        if (text::same_caseless(word, regions[i].name)) return static_cast<region>(i);
    return std::nullopt;
}

std::string_view region_name(region which) { return regions.at(which).name; }

std::optional<language> language_named(std::string_view word) {
    if (word.size() != 2) return std::nullopt;
    return language_code(std::string{text::raised(word[0]), text::lowered(word[1])});
}

std::string title_of(std::string_view name) {
    const std::string_view title = name.substr(0, title_end(name));
    std::string folded;
    folded.reserve(title.size());
    for (const char c : title) {
        if (!is_blank(c))
            folded += text::lowered(c);
        else if (!folded.empty() && folded.back() != ' ')
            folded += ' ';
    }
    if (!folded.empty() && folded.back() == ' ') folded.pop_back();
    return folded;
}

name_facts facts_of(std::string_view name) {
    name_facts facts;
    facts.title = title_of(name);
    // A BIOS is marked before its title as often as after it.
    for (std::size_t at = name.find('['); at != std::string_view::npos; at = name.find('[', at + 1))
        if (text::same_caseless(name.substr(at, 6), "[BIOS]")) facts.kinds |= bios;
    bool have_regions = false, have_languages = false, have_revision = false;
    std::string_view rest = name.substr(title_end(name));
    for (;;) {
        const auto open = rest.find_first_of("([");
        if (open == std::string_view::npos) break;
        const char closing = rest[open] == '(' ? ')' : ']';
        const auto close = rest.find(closing, open + 1);
        if (close == std::string_view::npos) break;
        read_tag(rest.substr(open + 1, close - open - 1), closing == ']', facts, have_regions, have_languages,
                 have_revision);
        rest.remove_prefix(close + 1);
    }
    if (!have_languages)
        for (const region which : facts.regions)
            if (const language spoken = regions[which].spoken;
                spoken != 0 &&
                std::find(facts.languages.begin(), facts.languages.end(), spoken) == facts.languages.end())
                facts.languages.push_back(spoken);
    return facts;
}

}  // namespace collection
