/*
 * Tells by name which files belong to an image, and works out the names they take when the image
 * gets another. Both searches rest on one test of the suffix, so they agree on what a companion
 * is. One search cuts each given path down to the stem it would belong to and compares paths
 * alone; the other starts from an image, looks at what follows its stem in the folder's names, and
 * asks the disk too.
 */
#include "collection/companions.h"

#include <algorithm>
#include <set>
#include <utility>

#include "platform/dir_search.h"
#include "platform/path.h"
#include "text/text_case.h"

namespace collection {

bool companion_suffix(std::string_view suffix) {
    if (text::same_caseless(suffix, ".msu") || text::same_caseless(suffix, ".ips") ||
        text::same_caseless(suffix, ".bps") || text::same_caseless(suffix, ".ups"))
        return true;
    // The shortest track suffix, such as -1.pcm, has six characters. Without this bound -.pcm
    // would pass, since all_of is true of an empty number.
    if (suffix.size() < 6 || suffix[0] != '-' || !text::same_caseless(suffix.substr(suffix.size() - 4), ".pcm"))
        return false;
    const std::string_view number = suffix.substr(1, suffix.size() - 5);
    return std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string_view image_stem(std::string_view name) {
    const auto dot = name.rfind('.');
    // A dot in front starts no extension: .sfc is its own stem.
    return dot == std::string_view::npos || dot == 0 ? name : name.substr(0, dot);
}

std::optional<std::string_view> companion_stem(std::string_view name) {
    // -N.pcm ends at the last dash; the others are four characters long.
    const auto dash = name.rfind('-');
    // For game-1-12.pcm the stem is game-1. A name like a-b.msu fails here, as -b.msu is no
    // companion suffix, and loses its last four characters below instead.
    if (dash != std::string_view::npos && dash > 0 && companion_suffix(name.substr(dash))) return name.substr(0, dash);
    if (name.size() > 4 && companion_suffix(name.substr(name.size() - 4))) return name.substr(0, name.size() - 4);
    return std::nullopt;
}

std::vector<std::string> companions_among(const std::vector<std::string>& others,
                                          const std::vector<std::string>& images) {
    std::set<std::pair<std::string, std::string>> stems;  // folder, folded stem
    for (const std::string& image : images) {
        platform::path_parts parts = platform::split_path(image);
        stems.emplace(std::move(parts.directory), text::folded(image_stem(parts.name)));
    }
    std::vector<std::string> companions;
    for (const std::string& other : others) {
        const platform::path_parts parts = platform::split_path(other);
        const auto stem = companion_stem(parts.name);
        // Only the stem is folded; the folder has to be spelled as it is in the image's path.
        if (stem && stems.count({parts.directory, text::folded(*stem)})) companions.push_back(other);
    }
    std::sort(companions.begin(), companions.end());
    return companions;
}

std::vector<std::pair<std::string, std::string>> companions_of(const std::string& directory, const std::string& from,
                                                               const std::string& to, platform::caseless_index& names) {
    const std::string_view stem_from = image_stem(from), stem_to = image_stem(to);
    std::vector<std::pair<std::string, std::string>> companions;
    for (const std::string& name : names.starting_with(directory, stem_from)) {
        const std::string_view suffix = std::string_view(name).substr(stem_from.size());
        // A prefix also fits longer names: Game 2.msu begins with Game, but its suffix " 2.msu" is
        // refused. The index may hold a name whose file has gone since, so the disk is asked,
        // last. With to as New.sfc, GAME-1.pcm is paired with New-1.pcm.
        if (companion_suffix(suffix) && platform::is_existing_file(platform::join_path(directory, name)))
            companions.emplace_back(name, std::string(stem_to) + std::string(suffix));
    }
    return companions;
}

}  // namespace collection
