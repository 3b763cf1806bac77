/*
 * Builds the details of an archive's image entries by giving for_each_entry two callbacks. A
 * wanted entry has its header window unpacked, probed and turned into details; a refused one gets
 * details that hold just the refusal. Both end in the caller's game callback.
 */
#include "archive/archive_details.h"

#include "archive/archive_reader.h"
#include "archive/header_window.h"
#include "platform/caseless_index.h"
#include "platform/dir_search.h"
#include "platform/path.h"

namespace archives {

platform::Status archive_details(
    const std::string& path, bool all, const loadermod::header_locator& locator,
    const std::function<void(const std::string& entry, const loadermod::game_details&)>& game) {
    const std::string directory = platform::split_path(path).directory;
    // One index serves the saved-game searches of the whole archive.
    platform::caseless_index names;
    return for_each_entry(
        path, images_of(all),
        [&](const std::string& name, std::uint64_t size, archive* reader) {
            const header_window window = read_window(reader, locator);
            loadermod::header_probe probe =
                loadermod::probe_bytes(window.reader(), static_cast<std::int64_t>(size), locator);
            // The unpacking's own status replaces the probe's, and also decides what the callback
            // returns.
            probe.status = window.status;
            // An entry's saved game is looked for beside the archive, under the entry's own name.
            game(name, loadermod::details_from(probe, [&] {
                     // For sets/a.smc the saved game's name is made from a.smc alone, so folders
                     // inside the archive play no part in the search.
                     return !platform::find_entry(directory,
                                                  loadermod::saved_game_name(platform::split_path(name).name),
                                                  platform::search_for::files, names)
                                 .empty();
                 }));
            return probe.status.ok();
        },
        [&](const std::string& name, const platform::Status& refused) {
            // A refused entry is still reported, with the reason as its status.
            loadermod::game_details details;
            details.status = refused;
            game(name, details);
        });
}

}  // namespace archives
