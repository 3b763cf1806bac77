#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "collection/clone_list.h"
#include "collection/game_name.h"
#include "dat/dat_file.h"
#include "platform/status.h"

namespace collection {

// What a collector wants of the lists' games: one game per title or every game, the kinds left
// out, and the regions and languages preferred, earliest first.
struct title_rules {
    bool one_per_title = false;
    unsigned excluded = 0;  // game_kind bits
    std::vector<region> regions;
    std::vector<language> languages;
    // Groups of names that are one title, where a clone list is given.
    const clone_list* clones = nullptr;

    // Whether the rules change anything: without them every game is wanted and none is ranked.
    bool active() const { return one_per_title || excluded != 0; }
};

// The rules' options as a collector types them: comma-separated words, each checked, so that a
// misspelt one is a usage error naming it rather than a preference that silently never applies.
platform::Status read_exclusions(std::string_view words, title_rules& rules);
platform::Status read_preferred_regions(std::string_view words, title_rules& rules);
platform::Status read_preferred_languages(std::string_view words, title_rules& rules);

// The lists' games under the rules. In a list that relates its games (parent/clone), a game and
// all its clones, followed to their root parent, are one title, and games it does not relate are
// apart whatever their names; in a list that relates none, a game's title is its name's
// (title_of). A clone list's groups come before either: the games of one group are one title.
// Titles are each list's own. The game kept for a title is, among those not excluded:
// the one whose regions hold the earliest preferred region (games with none of them after all
// others), then the clone list's lower priority, then the earliest preferred language, then the one with the fewest
// other tags, then the highest revision, then the earlier in the list. Preferences rank; they never drop a title.
class game_titles {
   public:
    static constexpr std::uint32_t none = UINT32_MAX;

    game_titles(const dat::dat_list& dats, title_rules rules);

    const title_rules& rules() const { return rules_; }
    bool excluded(std::size_t game) const { return !games_.empty() && games_[game].excluded; }
    // The game's title: with one game per title its title's number, else the game itself.
    std::uint32_t title(std::size_t game) const {
        return rules_.one_per_title ? games_[game].title : static_cast<std::uint32_t>(game);
    }
    // The game whose name names the game's title: the root of its clones where its list relates
    // games, the first game of the title otherwise; the game itself without one game per title.
    std::size_t title_game(std::size_t game) const {
        return rules_.one_per_title ? title_game_[games_[game].title] : game;
    }
    // Whether a ranks before b among the games of one title.
    bool ranks_before(std::size_t a, std::size_t b) const;
    // The first region the game's name gives, where it gives one.
    std::optional<region> first_region(std::size_t game) const;

    // What a run that found these games still wants, each game marked: every game not excluded and
    // not found, or, with one game per title, the kept game of each title of which no game not
    // excluded was found.
    std::vector<bool> missing(const std::vector<bool>& found) const;
    // What each list has of what it wants: found games not excluded, or titles of which such a game
    // was found; and what it wants in all (games not excluded, or titles that keep a game).
    struct list_have {
        std::size_t have = 0, of = 0;
    };
    std::vector<list_have> have(const std::vector<bool>& found) const;
    // "titles" with one game per title, else "games".
    const char* counted() const { return rules_.one_per_title ? "titles" : "games"; }

   private:
    static constexpr std::uint8_t no_region = 0xff;
    struct game_rank {
        std::uint32_t title = 0;
        std::uint16_t region = 0, language = 0, other_tags = 0;
        std::uint32_t priority = 0;  // the clone list's, lower first
        bool excluded = false;
        std::uint8_t first_region = no_region;
        std::uint64_t revision = 0;  // up to four parts, each one more than its value: higher is later
    };

    void title_list(std::size_t first, std::size_t end, std::size_t list);
    // By title: whether a game of it not excluded was found.
    std::vector<bool> titles_found(const std::vector<bool>& found) const;

    const dat::dat_list& dats_;
    title_rules rules_;
    std::vector<game_rank> games_;              // empty while the rules are not active
    std::vector<std::uint32_t> kept_;           // by title: its kept game, or none
    std::vector<std::uint32_t> list_of_title_;  // by title
    std::vector<std::uint32_t> title_game_;     // by title
};

}  // namespace collection
