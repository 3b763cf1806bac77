/*
 * Parses a JSON clone list into entries and finds the group and priority for a game's name. Each
 * entry is indexed by the kind of name its search term stands for, and a lookup tries all kinds
 * and takes the matching entry that comes first in the list. Terms and games pass through the same
 * folding helpers, so that their keys can be equal; regular expressions see the name as given.
 * Parsing fills a separate set of entries and moves it into the list only at the end, so a refused
 * text leaves the list as it was.
 */
#include "collection/clone_list.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <regex>
#include <unordered_map>

#include "collection/game_name.h"
#include "platform/atomic_file.h"
#include "text/text_case.h"

namespace collection {

namespace {

using json = nlohmann::json;

// An entry without a nameType counts as short_name.
enum class name_type { short_name, full, region_free, regex };

// Sends a game that has any of these regions to group instead of the entry's own group.
struct clone_filter {
    std::vector<region> regions;
    std::string group;
};

// The largest clone list read: the public ones are a few hundred KiB.
constexpr std::uint64_t largest_list = std::uint64_t{64} << 20;

// The tags of a name, folded: what its parentheses and brackets hold.
std::vector<std::string> tags_of(std::string_view name) {
    std::vector<std::string> tags;
    for (std::size_t at = 0; at < name.size(); ++at) {
        const char close = name[at] == '(' ? ')' : name[at] == '[' ? ']' : '\0';
        if (!close) continue;
        const std::size_t end = name.find(close, at + 1);
        // A bracket that is never closed ends the search; the tags found before it are kept.
        if (end == std::string_view::npos) break;
        tags.push_back(text::folded(name.substr(at + 1, end - at - 1)));
        // Going on from the closing bracket keeps inner brackets of the other kind within the tag:
        // "(A [b])" is the single tag "A [b]", folded.
        at = end;
    }
    return tags;
}

// "Game (Europe) (Rev 1)" gives "Game", folded. Without " (" the find gives npos and the whole
// name is kept, so "Game [b]" stays uncut.
std::string short_name(std::string_view name) { return text::folded(name.substr(0, name.find(" ("))); }

// Whether every comma-separated part of a tag names a region.
bool is_region_tag(std::string_view tag) {
    for (;;) {
        const std::size_t comma = tag.find(',');
        std::string_view part = tag.substr(0, comma);
        while (part.starts_with(' ')) part.remove_prefix(1);
        // One part that is no region settles it, so a tag mixing regions with other words is not a
        // region tag.
        if (!region_named(part)) return false;
        if (comma == std::string_view::npos) return true;
        tag.remove_prefix(comma + 1);
    }
}

// The name without its first tag of regions, folded.
std::string region_free(std::string_view name) {
    // Tags before the region tag are stepped over and stay. If Europe is a region and Rev 1 is
    // not, "Game (Rev 1) (Europe) (Beta)" becomes "Game (Rev 1) (Beta)": the space before the tag
    // goes with it.
    for (std::size_t open = name.find(" ("); open != std::string_view::npos; open = name.find(" (", open + 1)) {
        const std::size_t close = name.find(')', open);
        if (close == std::string_view::npos) break;
        if (is_region_tag(name.substr(open + 2, close - open - 2)))
            return text::folded(std::string(name.substr(0, open)) + std::string(name.substr(close + 1)));
    }
    return text::folded(name);
}

std::vector<region> regions_of(std::string_view name) { return facts_of(name).regions; }

// Records where the text stops being JSON.
class syntax_check : public json::json_sax_t {
   public:
    std::size_t broken_at = 0;
    std::string why;
    // This and the other value callbacks drop what they get; returning true lets the parser go on
    // to the place of the error.
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    // Returning false ends the parse, so the first error is the one reported.
    bool parse_error(std::size_t position, const std::string& last_token, const nlohmann::detail::exception&) override {
        broken_at = position;
        why = "it is not JSON near '" + last_token + "'";
        return false;
    }
};

platform::Status refused(std::string why) { return platform::Status::corrupt("not a clone list: " + std::move(why)); }

// Gives null for a missing key, but not for a key whose value is JSON null. The pointer leads into
// object and is good only as long as that lives.
const json* member(const json& object, const char* key) {
    const auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}

}  // namespace

struct clone_list::entries {
    struct entry {
        std::string group;
        std::uint32_t priority = 1;
        std::vector<std::string> tags;  // of the term, for short names
        std::optional<std::regex> pattern;
        std::vector<clone_filter> filters;
    };
    // In the list's order; an entry's position here is its rank when several match.
    std::vector<entry> all;
    // Folded keys to positions in all. Several entries may share a key, and positions stay valid
    // while the vector grows, which pointers would not.
    std::unordered_multimap<std::string, std::size_t> by_short, by_full, by_region_free;
    // Positions of the entries with a pattern, in ascending order, since add appends them as it
    // goes.
    std::vector<std::size_t> regexes;

    platform::Status add(const std::string& group, const json& item, const std::string& where);
};

// Checks one title or superset and files it. Only where is used to name the place in a refusal,
// such as "variant 3's titles 2 has no searchTerm".
platform::Status clone_list::entries::add(const std::string& group, const json& item, const std::string& where) {
    const json* term = item.is_object() ? member(item, "searchTerm") : nullptr;
    if (!term || !term->is_string()) return refused(where + " has no searchTerm");
    const std::string text = term->get<std::string>();
    entry added{group, 1, {}, std::nullopt, {}};
    name_type type = name_type::short_name;
    if (const json* kind = member(item, "nameType")) {
        // A nameType that is no string becomes empty text and so falls through to the refusal
        // below.
        const std::string name = kind->is_string() ? kind->get<std::string>() : std::string();
        if (name == "short")
            type = name_type::short_name;
        else if (name == "full")
            type = name_type::full;
        else if (name == "regionFree")
            type = name_type::region_free;
        else if (name == "regex")
            type = name_type::regex;
        else
            return refused(where + " has a nameType that is none of short, full, regionFree and regex");
    }
    if (const json* priority = member(item, "priority")) {
        // Negative numbers and fractions, even 1.0, are not stored as unsigned and are refused.
        if (!priority->is_number_unsigned()) return refused(where + " has a priority that is no whole number");
        // Capped before the cast, so that 4294967296 becomes 4294967295 and does not wrap to 0.
        added.priority =
            static_cast<std::uint32_t>(std::min<std::uint64_t>(priority->get<std::uint64_t>(), UINT32_MAX));
    }
    if (const json* filters = member(item, "filters")) {
        if (!filters->is_array()) return refused(where + " has filters that are no list");
        for (const json& filter : *filters) {
            const json* conditions = filter.is_object() ? member(filter, "conditions") : nullptr;
            const json* results = filter.is_object() ? member(filter, "results") : nullptr;
            const json* to = results && results->is_object() ? member(*results, "group") : nullptr;
            if (!to || !to->is_string()) return refused(where + " has a filter without a result's group");
            clone_filter made{{}, to->get<std::string>()};
            // Only matchRegions is taken from the conditions, and words that name no known region
            // are skipped. A filter left with no regions is kept but matches no game.
            const json* regions = conditions && conditions->is_object() ? member(*conditions, "matchRegions") : nullptr;
            if (regions && regions->is_array())
                for (const json& word : *regions)
                    if (word.is_string())
                        if (const auto named = region_named(word.get<std::string>())) made.regions.push_back(*named);
            added.filters.push_back(std::move(made));
        }
    }
    // The place the entry will take once pushed at the end; nothing may be added to all in
    // between, or the indexes would point at the wrong entry.
    const std::size_t index = all.size();
    switch (type) {
        case name_type::short_name:
            // The key drops the tags, so they are kept apart for match to check: "Game (Beta)" is
            // filed under "Game" and needs a game that carries the tag Beta.
            added.tags = tags_of(text);
            by_short.emplace(short_name(text), index);
            break;
        case name_type::full:
            by_full.emplace(text::folded(text), index);
            break;
        case name_type::region_free:
            // The term is only folded, as it is taken to be without its region already; match
            // strips the region from the game's name.
            by_region_free.emplace(text::folded(text), index);
            break;
        case name_type::regex:
            // The regex constructor reports a bad pattern by throwing, which is turned into a
            // status here like the other refusals.
            try {
                added.pattern.emplace(text, std::regex::ECMAScript);
            } catch (const std::regex_error&) {
                return refused(where + " has a searchTerm that is no regular expression");
            }
            regexes.push_back(index);
            break;
    }
    all.push_back(std::move(added));
    return {};
}

// These are defined here, after entries is complete, because destroying the owned entries needs
// the full type. A list that was moved from holds none until it is assigned again.
clone_list::clone_list() : entries_(std::make_unique<entries>()) {}
clone_list::~clone_list() = default;
clone_list::clone_list(clone_list&&) noexcept = default;
clone_list& clone_list::operator=(clone_list&&) noexcept = default;

platform::Status clone_list::read(const std::string& path, clone_list& list) {
    std::string text;
    if (platform::Status read =
            platform::read_whole_file(path, text, largest_list, "larger than any clone list (64 MiB)");
        !read)
        return read;
    return parse(text, list);
}

platform::Status clone_list::parse(std::string_view text, clone_list& list) {
    // With exceptions turned off, a syntax error gives a discarded value that does not say where
    // it happened. Only then is the text parsed a second time, to learn the place.
    const json root = json::parse(text, nullptr, false);
    if (root.is_discarded()) {
        syntax_check check;
        json::sax_parse(text, &check);
        return refused(check.why).at("byte " + std::to_string(check.broken_at));
    }
    const json* variants = root.is_object() ? member(root, "variants") : nullptr;
    if (!variants || !variants->is_array()) return refused("it has no list of variants");
    entries read;
    for (std::size_t v = 0; v < variants->size(); ++v) {
        const json& variant = (*variants)[v];
        const json* group = variant.is_object() ? member(variant, "group") : nullptr;
        const std::string where = "variant " + std::to_string(v + 1);
        if (!group || !group->is_string()) return refused(where + " has no group");
        // Both parts become entries of the same group. Titles go in first, so within a variant
        // they win over supersets that match the same game.
        for (const char* part : {"titles", "supersets"}) {
            const json* items = member(variant, part);
            if (!items) continue;
            if (!items->is_array()) return refused(where + "'s " + part + " are no list");
            for (std::size_t i = 0; i < items->size(); ++i)
                if (platform::Status added = read.add(group->get<std::string>(), (*items)[i],
                                                      where + "'s " + part + " " + std::to_string(i + 1));
                    !added)
                    return added;
        }
    }
    *list.entries_ = std::move(read);
    return {};
}

std::optional<clone_match> clone_list::match(std::string_view game) const {
    // One past the last position stands for no match yet, so every real position is smaller.
    std::size_t first = entries_->all.size();
    // Lowers first to the earliest entry under key. The range of an unordered multimap has no
    // order to rely on, so all of it is looked at.
    const auto earliest = [&](const std::unordered_multimap<std::string, std::size_t>& index, const std::string& key,
                              const std::vector<std::string>* game_tags) {
        const auto [from, to] = index.equal_range(key);
        for (auto at = from; at != to; ++at) {
            const auto& tags = entries_->all[at->second].tags;
            // For short names the game must carry all the term's tags but may have more: "Game"
            // matches "Game (Europe)", while "Game (Beta)" does not. An entry without tags passes.
            const bool carried = !game_tags || std::all_of(tags.begin(), tags.end(), [&](const std::string& tag) {
                return std::find(game_tags->begin(), game_tags->end(), tag) != game_tags->end();
            });
            if (carried) first = std::min(first, at->second);
        }
    };
    const std::vector<std::string> game_tags = tags_of(game);
    earliest(entries_->by_short, short_name(game), &game_tags);
    earliest(entries_->by_full, text::folded(game), nullptr);
    earliest(entries_->by_region_free, region_free(game), nullptr);
    // Patterns are costly, so one is tried only if it would come before the best match so far;
    // after a hit the later ones are skipped. The pattern must cover the whole name, not a part of
    // it.
    for (const std::size_t index : entries_->regexes)
        if (index < first && std::regex_match(game.begin(), game.end(), *entries_->all[index].pattern)) first = index;
    if (first == entries_->all.size()) return std::nullopt;
    const entries::entry& named = entries_->all[first];
    std::string_view group = named.group;
    if (!named.filters.empty()) {
        const std::vector<region> regions = regions_of(game);
        // The first filter that shares a region with the game decides, so their order in the list
        // counts. A game without regions keeps the entry's group, and the priority is the entry's
        // in either case.
        for (const clone_filter& filter : named.filters)
            if (std::any_of(filter.regions.begin(), filter.regions.end(),
                            [&](region r) { return std::find(regions.begin(), regions.end(), r) != regions.end(); })) {
                group = filter.group;
                break;
            }
    }
    return clone_match{group, named.priority};
}

}  // namespace collection
