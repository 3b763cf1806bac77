/*
 * Picks the name that takes the fewest edits to reach from what was typed. nearest_name measures
 * each candidate with edits_between, which fills the distance table row by row and keeps three
 * rows of it.
 */
#include "command_line/nearest_name.h"

#include <algorithm>
#include <numeric>

namespace command_line {
namespace {

// The optimal string alignment distance: insertions, deletions, substitutions and swaps of
// neighbours, each counting one.
std::size_t edits_between(std::string_view a, std::string_view b) {
    // A swap looks two rows back, which is why before is kept beside previous.
    std::vector<std::size_t> before(b.size() + 1), previous(b.size() + 1), current(b.size() + 1);
    std::iota(previous.begin(), previous.end(), std::size_t{0});
    for (std::size_t i = 1; i <= a.size(); ++i) {
        current[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t changed = a[i - 1] == b[j - 1] ? 0 : 1;
            current[j] = std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + changed});
            // "ab" against "ba" costs 2 by substitutions; here before[0] + 1 makes it 1.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                current[j] = std::min(current[j], before[j - 2] + 1);
        }
        before.swap(previous);
        // The row just filled is now previous, which is also right for an empty a.
        previous.swap(current);
    }
    return previous[b.size()];
}

}  // namespace

std::optional<std::string_view> nearest_name(std::string_view typed, const std::vector<std::string_view>& names) {
    constexpr std::size_t farthest = 2;
    std::optional<std::string_view> nearest;
    std::size_t least = farthest + 1;
    for (const std::string_view name : names) {
        const std::size_t edits = edits_between(typed, name);
        // Strictly less keeps the earlier name on a tie, and starting from 3 shuts out names three
        // edits away.
        if (edits < least) {
            least = edits;
            nearest = name;
        }
    }
    return nearest;
}

}  // namespace command_line
