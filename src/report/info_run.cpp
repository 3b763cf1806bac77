/*
 * Tells a listener what the headers of a set of files say, one file after another. An existing
 * file with an archive's name is read entry by entry; any other is read as a loose image, along
 * with the patches beside it. Both ways end in the same helper, which chooses between details and
 * unreadable, and a failure lowers the final result without ending the run.
 */
#include "report/info_run.h"

#include "archive/archive_details.h"
#include "archive/archive_reader.h"
#include "collection/image_reading.h"
#include "platform/caseless_index.h"
#include "platform/dir_search.h"
#include "platform/path.h"

namespace report {
namespace {

bool told(const std::string& file, const std::optional<std::string>& entry, const loadermod::game_details& details,
          const std::vector<patch::patch_beside>& patches, const info_listener& listen) {
    if (!details.status) {
        listen.unreadable(collection::entry_path(file, entry), details.status);
        return false;
    }
    listen.details(file, entry, details, patches);
    return true;
}

// The image entries of an archive, each read only as far as its header.
bool archive_told(const std::string& file, bool all, const loadermod::header_locator& locator,
                  const info_listener& listen) {
    bool all_read = true;
    const platform::Status archive = archives::archive_details(
        file, all, locator, [&](const std::string& entry, const loadermod::game_details& details) {
            // The call stands left of && so that it still runs after an earlier entry has failed;
            // swapped, the first failure would silence the rest.
            all_read = told(file, entry, details, {}, listen) && all_read;
        });
    if (!archive) listen.unreadable(file, archive);
    return all_read && archive.ok();
}

}  // namespace

bool info_run(const std::vector<std::string>& files, bool all, const loadermod::header_locator& locator,
              const info_listener& listen) {
    bool all_read = true;
    // The index of a directory's names, for the saved games, is kept while its files are looked at.
    platform::caseless_index names;
    for (const std::string& file : files) {
        // An archive name that is no existing file falls through to the loose reading, whose
        // status then decides what is told.
        if (archives::is_archive_name(file) && platform::is_existing_file(file)) {
            all_read = archive_told(file, all, locator, listen) && all_read;
            continue;
        }
        const auto [directory, name] = platform::split_path(file);
        const loadermod::game_details details = loadermod::read_game_details(directory, name, names, locator);
        all_read =
            told(file, std::nullopt, details,
                 details.status ? patch::patches_beside(directory, name, names) : std::vector<patch::patch_beside>{},
                 listen) &&
            all_read;
    }
    return all_read;
}

}  // namespace report
