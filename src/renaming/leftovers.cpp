/*
 * Judges the images in three passes over their indexes. The first picks the copy to keep of each
 * ROM, the second gives each image its fate and tracks the best version of each title in each
 * folder, and the third points the versions not kept at the final winner.
 */
#include "renaming/leftovers.h"

#include <map>
#include <tuple>
#include <unordered_map>
#include <utility>

namespace renaming {

std::vector<image_fate> fates_of(const std::vector<placed_image>& images, const collection::game_titles& titles) {
    std::vector<image_fate> fates(images.size());
    // The copy kept of each ROM: the one a collector has played first.
    const auto worth = [&](std::size_t i) {
        return std::tuple(images[i].has_save, images[i].has_companions, images[i].named_as_listed);
    };
    std::unordered_map<const dat::dat_rom*, std::size_t> first_copy;
    for (std::size_t i = 0; i < images.size(); ++i) {
        if (!images[i].rom) continue;
        const auto [best, added] = first_copy.try_emplace(images[i].rom, i);
        // Tuples compare from the left, so a saved game outweighs companions and name together; a
        // tie keeps the earlier image.
        if (!added && worth(i) > worth(best->second)) best->second = i;
    }
    // The version kept so far of each title in each folder.
    std::map<std::pair<std::string, std::uint32_t>, std::size_t> kept;
    const auto title_in_folder = [&](std::size_t i) {
        return std::pair(images[i].folder, titles.title(images[i].rom->game));
    };
    for (std::size_t i = 0; i < images.size(); ++i) {
        const dat::dat_rom* rom = images[i].rom;
        image_fate& fate = fates[i];
        if (!rom) {
            fate.kind = leftover::unused;
            continue;
        }
        if (titles.excluded(rom->game)) {
            fate.kind = leftover::excluded;
            continue;
        }
        if (const std::size_t kept_copy = first_copy.at(rom); kept_copy != i) {
            fate = {leftover::duplicate, kept_copy};
            continue;
        }
        if (!titles.rules().one_per_title) continue;
        const auto [best, added] = kept.try_emplace(title_in_folder(i), i);
        if (added) continue;
        const bool ranks_first = titles.ranks_before(rom->game, images[best->second].rom->game);
        fates[ranks_first ? best->second : i].kind = leftover::not_kept;
        if (ranks_first) best->second = i;
    }
    // The winner may change after an image has lost: if B beats A and then C beats B, A must name
    // C, which is known only now.
    for (std::size_t i = 0; i < images.size(); ++i)
        if (fates[i].kind == leftover::not_kept) fates[i].instead = kept.at(title_in_folder(i));
    return fates;
}

}  // namespace renaming
