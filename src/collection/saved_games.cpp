/*
 * Matches each save to an image by directory and case-folded name, then compares its size with
 * what the image's save-RAM code asks for. The images are first turned into a map of the save
 * names they claim, and each save is then looked up in it.
 */
#include "collection/saved_games.h"

#include <utility>

#include "platform/path.h"
#include "platform/regular_file.h"
#include "rom/game_details.h"
#include "text/text_case.h"

namespace collection {

std::vector<save_finding> check_saves(const std::vector<std::string>& saves,
                                      const std::map<std::string, std::optional<std::uint8_t>>& images) {
    // The saves claimed, by directory and folded name: the claiming image's save-RAM code.
    std::map<std::pair<std::string, std::string>, std::optional<std::uint8_t>> claimed;
    for (const auto& [path, sram_code] : images) {
        platform::path_parts parts = platform::split_path(path);
        // emplace keeps the first claim: of two images with the same folded save name, the one
        // whose path sorts first decides the size.
        claimed.emplace(std::pair(std::move(parts.directory), text::folded(loadermod::saved_game_name(parts.name))),
                        sram_code);
    }
    std::vector<save_finding> findings;
    for (const std::string& path : saves) {
        save_finding finding{path};
        const std::optional<platform::file_identity> save = platform::identity_of(path);
        // A save without an identity gets no finding, so the result can be shorter than saves.
        if (!save) continue;
        finding.size = save->size;
        platform::path_parts parts = platform::split_path(path);
        const auto claim = claimed.find(std::pair(std::move(parts.directory), text::folded(parts.name)));
        if (claim == claimed.end()) {
            finding.state = save_state::orphaned;
        } else if (claim->second && *claim->second < 4) {
            // Code 3 gives 1024 << 3 = 8192 bytes. Code 0 is set apart because the shift would
            // give it 1024.
            finding.sram_size = *claim->second == 0 ? 0 : std::uint64_t{1024} << *claim->second;
            if (finding.size != finding.sram_size) finding.state = save_state::size_differs;
        }
        findings.push_back(finding);
    }
    return findings;
}

}  // namespace collection
