/*
 * Pairs the .srm files of the given directories with the images that were read and returns those
 * out of place. The images are first grouped by directory under the save name each would have,
 * then each directory's saves are looked up there. A save that fits, or whose image gives no
 * usable code, is left out of the result.
 */
#include "tool/saved_games.h"

#include <sys/stat.h>

#include "platform/file_list.h"
#include "platform/path.h"
#include "rom/game_details.h"
#include "text/text_case.h"

namespace tool {

std::vector<save_finding> check_saves(const std::vector<std::string>& directories,
                                      const std::map<std::string, std::optional<std::uint8_t>>& images) {
    // The saves claimed in each directory, by folded name: the claiming image's save-RAM code.
    std::map<std::string, std::map<std::string, std::optional<std::uint8_t>>> claimed_in;
    for (const auto& [path, sram_code] : images) {
        const platform::path_parts parts = platform::split_path(path);
        // emplace keeps the first claim, so of two images with one save name the path earlier in
        // the map's order decides.
        claimed_in[parts.directory].emplace(text::folded(loadermod::saved_game_name(parts.name)), sram_code);
    }
    std::vector<save_finding> findings;
    for (const std::string& directory : directories) {
        const auto& claimed = claimed_in[directory];
        for (const std::string& name : platform::list_files(directory, "*.srm")) {
            save_finding finding{platform::join_path(directory, name)};
            struct stat save {};
            if (::stat(finding.path.c_str(), &save) != 0) continue;
            finding.size = static_cast<std::uint64_t>(save.st_size);
            const auto claim = claimed.find(text::folded(name));
            if (claim == claimed.end()) {
                finding.orphaned = true;
            } else {
                if (!claim->second || *claim->second >= 4) continue;
                // Codes 1 to 3 give 2048, 4096 and 8192 bytes; 0 means no save RAM, not 1024
                // bytes.
                finding.sram_size = *claim->second == 0 ? 0 : std::uint64_t{1024} << *claim->second;
                if (finding.size == finding.sram_size) continue;
            }
            findings.push_back(finding);
        }
    }
    return findings;
}

}  // namespace tool
