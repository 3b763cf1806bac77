/*
 * Resolves the parent/clone links of one list to indexes of games and follows each chain of
 * parents to its end. A link goes by parent id where the game gives one, by name otherwise. Each
 * walk stores its result for all games it passed, so later walks stop at the first of them. Game
 * numbers count over all lists, so the working vectors are indexed by game minus first.
 */
#include "collection/game_relations.h"

#include <string_view>
#include <unordered_map>

namespace collection {

namespace {

constexpr std::uint32_t no_game = UINT32_MAX;

// Each game's parent within the list, or no_game.
std::vector<std::uint32_t> parents_of(const dat::dat_list& dats, std::size_t first, std::size_t end) {
    std::unordered_map<std::string_view, std::uint32_t> by_name, by_id;
    for (std::size_t game = first; game < end; ++game) {
        // Where two games share a name, try_emplace keeps the earlier one, and links lead to it.
        by_name.try_emplace(dats.game(game), static_cast<std::uint32_t>(game));
        if (!dats.id(game).empty()) by_id.try_emplace(dats.id(game), static_cast<std::uint32_t>(game));
    }
    std::vector<std::uint32_t> parents(end - first, no_game);
    for (std::size_t game = first; game < end; ++game) {
        // A parent id that is not found does not fall back to the parent's name.
        const auto& index = dats.parent_id(game).empty() ? by_name : by_id;
        const std::string_view key = dats.parent_id(game).empty() ? dats.parent(game) : dats.parent_id(game);
        if (key.empty()) continue;
        // A game that names itself as its parent stays without one.
        if (const auto found = index.find(key); found != index.end() && found->second != game)
            parents[game - first] = found->second;
    }
    return parents;
}

bool relates_any(const dat::dat_list& dats, std::size_t first, std::size_t end) {
    for (std::size_t game = first; game < end; ++game)
        if (!dats.parent(game).empty() || !dats.parent_id(game).empty()) return true;
    return false;
}

}  // namespace

std::optional<std::vector<std::uint32_t>> root_games(const dat::dat_list& dats, std::size_t first, std::size_t end) {
    if (!relates_any(dats, first, end)) return std::nullopt;
    const std::vector<std::uint32_t> parents = parents_of(dats, first, end);
    enum class walk : std::uint8_t { unseen, on_the_way, rooted };
    std::vector<walk> state(end - first, walk::unseen);
    std::vector<std::uint32_t> roots(end - first, no_game);
    std::vector<std::uint32_t> way;
    for (std::size_t start = first; start < end; ++start) {
        way.clear();
        auto game = static_cast<std::uint32_t>(start);
        std::uint32_t root = no_game;
        while (root == no_game) {
            if (state[game - first] == walk::rooted) {
                root = roots[game - first];
                break;
            }
            state[game - first] = walk::on_the_way;
            way.push_back(game);
            const std::uint32_t parent = parents[game - first];
            // No parent, or one already on the way: the chain ends at this game.
            if (parent == no_game || state[parent - first] == walk::on_the_way)
                root = game;
            else
                game = parent;
        }
        // With links 0 to 1, 1 to 2 and 2 to 0, the walk from 0 ends at 2, whose parent is on the
        // way, and all three get root 2.
        for (const std::uint32_t passed : way) {
            state[passed - first] = walk::rooted;
            roots[passed - first] = root;
        }
    }
    return roots;
}

}  // namespace collection
