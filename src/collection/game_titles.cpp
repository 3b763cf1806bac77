/*
 * Reads a collector's preferences into title_rules, then sorts the lists' games into titles and
 * picks one game to keep for each. The constructor cuts the games into lists, and title_list ranks
 * each game by the facts of its name, gives it a title number and lets it compete for the title's
 * place in kept_. Afterwards the tables stay as they are, and missing and have combine them with a
 * caller's marks of found games, by title or by game as the rules ask.
 */
#include "collection/game_titles.h"

#include <algorithm>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "collection/game_relations.h"

namespace collection {
namespace {

// Reads each comma-separated word of words with read, which says whether it knew it.
template <typename Read>
platform::Status read_words(std::string_view words, std::string_view what, Read read) {
    // An empty word, as between the commas of "a,,b", is passed to read like any other. Words
    // accepted before a failing one have already changed the rules.
    for (;;) {
        const auto comma = words.find(',');
        const std::string_view word = words.substr(0, comma);
        if (!read(word)) return platform::Status::invalid("'" + std::string(word) + "' is no " + std::string(what));
        if (comma == std::string_view::npos) return {};
        words.remove_prefix(comma + 1);
    }
}

// Where the earliest of preferred stands among the values a game has: preferred.size() where
// it has none of them.
template <typename Value>
std::uint16_t preference(const std::vector<Value>& preferred, const std::vector<Value>& values) {
    // A value that is not preferred is found at the end, which is preferred.size(). With USA and
    // Japan preferred, a game for Japan and Europe gives 1 and 2, so 1. With nothing preferred
    // each game gives 0, and the comparison passes on to the next criterion.
    std::size_t best = preferred.size();
    for (const Value value : values) {
        const auto at = std::find(preferred.begin(), preferred.end(), value);
        best = std::min(best, static_cast<std::size_t>(at - preferred.begin()));
    }
    return static_cast<std::uint16_t>(std::min<std::size_t>(best, UINT16_MAX));
}

// Puts four parts of 16 bits into one number, the first part highest, so that comparing numbers
// compares revisions part by part. A missing part is 0 and a given one its value plus 1, so {1}
// packs as 2,0,0,0 and ranks below {1, 0} as 2,1,0,0. The cap at 0xfffe leaves room for the 1
// added. Parts after the fourth are ignored.
std::uint64_t packed_revision(const std::vector<std::uint32_t>& parts) {
    std::uint64_t packed = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        const std::uint64_t part = i < parts.size() ? std::min<std::uint64_t>(parts[i], 0xfffe) + 1 : 0;
        packed = packed << 16 | part;
    }
    return packed;
}

}  // namespace

platform::Status read_exclusions(std::string_view words, title_rules& rules) {
    return read_words(words, "kind of game (beta, proto, demo, sample, program, bios, pirate, unlicensed, aftermarket)",
                      [&](std::string_view word) {
                          const auto kind = kind_named(word);
                          if (kind) rules.excluded |= *kind;
                          return kind.has_value();
                      });
}

platform::Status read_preferred_regions(std::string_view words, title_rules& rules) {
    return read_words(words, "region the lists name", [&](std::string_view word) {
        const auto found = region_named(word);
        if (found) rules.regions.push_back(*found);
        return found.has_value();
    });
}

platform::Status read_preferred_languages(std::string_view words, title_rules& rules) {
    return read_words(words, "two-letter language code", [&](std::string_view word) {
        const auto found = language_named(word);
        if (found) rules.languages.push_back(*found);
        return found.has_value();
    });
}

game_titles::game_titles(const dat::dat_list& dats, title_rules rules) : dats_(dats), rules_(std::move(rules)) {
    // Leaves games_ empty, which excluded and first_region test for; title and title_game do not
    // touch the tables unless one_per_title is set.
    if (!rules_.active()) return;
    games_.resize(dats.game_count());
    // Takes each run of consecutive games with the same list number as one list, so a list's games
    // must stand together.
    for (std::size_t first = 0; first < dats.game_count();) {
        const std::size_t list = dats.list_of_game(first);
        std::size_t end = first;
        while (end < dats.game_count() && dats.list_of_game(end) == list) ++end;
        title_list(first, end, list);
        first = end;
    }
}

// The titles of one list: by its parent/clone relations, each root and its clones one title,
// where it gives any; by the games' names where it gives none.
void game_titles::title_list(std::size_t first, std::size_t end, std::size_t list) {
    const std::optional<std::vector<std::uint32_t>> roots = root_games(dats_, first, end);
    // These maps are new for each list, which keeps equal names in two lists apart, while the
    // title numbers in them run on over all lists.
    std::unordered_map<std::string, std::uint32_t> by_name, by_group;
    std::unordered_map<std::uint32_t, std::uint32_t> by_root;
    for (std::size_t game = first; game < end; ++game) {
        const name_facts facts = facts_of(dats_.game(game));
        game_rank& rank = games_[game];
        rank.excluded = (facts.kinds & rules_.excluded) != 0;
        rank.region = preference(rules_.regions, facts.regions);
        rank.language = preference(rules_.languages, facts.languages);
        rank.other_tags = static_cast<std::uint16_t>(std::min<std::size_t>(facts.other_tags, UINT16_MAX));
        rank.revision = packed_revision(facts.revision);
        if (!facts.regions.empty()) rank.first_region = facts.regions.front();
        // The number a new title would get. The three maps draw on this one count, so a group, a
        // root and a name never share a title by accident; a key already known returns its older,
        // smaller number instead.
        const auto next = static_cast<std::uint32_t>(kept_.size());
        const std::optional<clone_match> grouped =
            rules_.clones ? rules_.clones->match(dats_.game(game)) : std::nullopt;
        if (grouped) rank.priority = grouped->priority;
        if (grouped)
            rank.title = by_group.try_emplace(std::string(grouped->group), next).first->second;
        else
            rank.title = roots ? by_root.try_emplace((*roots)[game - first], next).first->second
                               : by_name.try_emplace(facts.title, next).first->second;
        if (rank.title == next) {
            // The three vectors indexed by title grow together here. A title whose games are all
            // excluded keeps none.
            kept_.push_back(none);
            list_of_title_.push_back(static_cast<std::uint32_t>(list));
            // The root can stand later in the list than the game that opens the title, and can
            // itself be excluded.
            title_game_.push_back(roots ? (*roots)[game - first] : static_cast<std::uint32_t>(game));
        }
        std::uint32_t& kept = kept_[rank.title];
        // The game's rank must be complete by now, since ranks_before reads it from games_.
        if (!rank.excluded && (kept == none || ranks_before(game, kept))) kept = static_cast<std::uint32_t>(game);
    }
}

// The first field that differs decides, lower first: a game with region 0 and language 3 goes
// before one with region 1 and language 0. The index comes last, so two different games never tie.
bool game_titles::ranks_before(std::size_t a, std::size_t b) const {
    const game_rank &x = games_[a], &y = games_[b];
    // A higher revision ranks first, and so does an earlier game.
    return std::tuple(x.region, x.priority, x.language, x.other_tags, ~x.revision, a) <
           std::tuple(y.region, y.priority, y.language, y.other_tags, ~y.revision, b);
}

std::optional<region> game_titles::first_region(std::size_t game) const {
    // No ranks are stored while the rules are not active, so the name is read again at each call.
    if (games_.empty()) {
        const std::vector<region> regions = facts_of(dats_.game(game)).regions;
        return regions.empty() ? std::nullopt : std::optional(regions.front());
    }
    if (games_[game].first_region == no_region) return std::nullopt;
    return games_[game].first_region;
}

// Indexes games_ and so needs active rules; missing and have call it after checking one_per_title.
std::vector<bool> game_titles::titles_found(const std::vector<bool>& found) const {
    std::vector<bool> title_found(kept_.size());
    for (std::size_t game = 0; game < found.size(); ++game)
        if (found[game] && !excluded(game)) title_found[games_[game].title] = true;
    return title_found;
}

std::vector<bool> game_titles::missing(const std::vector<bool>& found) const {
    std::vector<bool> wanted(found.size());
    if (!rules_.one_per_title) {
        for (std::size_t game = 0; game < found.size(); ++game) wanted[game] = !found[game] && !excluded(game);
        return wanted;
    }
    // Any game of the title that is not excluded settles it, even one that ranks below the kept
    // game.
    const std::vector<bool> title_found = titles_found(found);
    for (std::size_t title = 0; title < kept_.size(); ++title)
        if (!title_found[title] && kept_[title] != none) wanted[kept_[title]] = true;
    return wanted;
}

std::vector<game_titles::list_have> game_titles::have(const std::vector<bool>& found) const {
    std::vector<list_have> lists(dats_.lists().size());
    if (!rules_.one_per_title) {
        for (std::size_t game = 0; game < found.size(); ++game) {
            if (excluded(game)) continue;
            list_have& list = lists[dats_.list_of_game(game)];
            ++list.of;
            if (found[game]) ++list.have;
        }
        return lists;
    }
    const std::vector<bool> title_found = titles_found(found);
    for (std::size_t title = 0; title < kept_.size(); ++title) {
        // Such a title has excluded games alone, so it could never count as found; leaving it out
        // of the total lets a list become complete.
        if (kept_[title] == none) continue;
        list_have& list = lists[list_of_title_[title]];
        ++list.of;
        if (title_found[title]) ++list.have;
    }
    return lists;
}

}  // namespace collection
