/*
 * Turns the paths of a command into lists of files, sorted into images, saved games and the rest.
 * A path that is no directory is taken as named; a directory is read alone or walked with all
 * below it, and both ways go through the same sorting step. That step notes which path each image
 * came from, using the position of the loop over the paths. What was not read is gathered along
 * the way, and flags tell the caller whether it should count as a failure.
 */
#include "collection/folder_files.h"

#include "platform/dir_search.h"
#include "platform/directory_tree.h"
#include "platform/file_list.h"
#include "platform/path.h"
#include "rom/games_list.h"
#include "text/file_pattern.h"

namespace collection {

namespace {

// The images the tool reads in a directory: the loader's SNES list, Satellaview and Sufami Turbo
// images, and the archives.
std::string image_pattern(bool all) {
    if (all) return rom::all_pattern;
    return std::string(rom::snes_pattern) + ";" + rom::satellite_pattern + ";" + rom::archive_pattern;
}

}  // namespace

folder_files files_of(const std::vector<std::string>& paths, bool all, bool recursive) {
    folder_files found;
    const text::file_pattern images(image_pattern(all)), saves("*.srm");
    // The sorting step reads this by reference, so it has to stay the loop's own counter for
    // images to be put down to the right path.
    std::size_t operand = 0;
    std::string first_not_read;
    // One read of the directory finds the images, the archives and the files that are neither;
    // saved games are judged apart.
    const auto add_directory = [&](const std::string& directory) {
        // A link that leads nowhere is read like any file, and told as one that cannot be.
        for (const std::string& name :
             platform::list_files(directory, rom::all_pattern, platform::listed::files_and_dangling_links)) {
            // Images are tried first, so a name that fits both patterns counts as an image.
            std::vector<std::string>& kind = images.matches(name)  ? found.files
                                             : saves.matches(name) ? found.saves
                                                                   : found.not_images;
            kind.push_back(platform::join_path(directory, name));
            // Keeps operands in step with files, entry for entry; the other two kinds have no such
            // list.
            if (&kind == &found.files) found.operands.push_back(operand);
        }
    };
    for (; operand < paths.size(); ++operand) {
        const std::string& path = paths[operand];
        // Also true of a path that does not exist: it goes on as a file, whatever its name, and
        // its failure shows when it is read.
        if (!platform::is_existing_directory(path)) {
            found.files.push_back(path);
            found.operands.push_back(operand);
        } else if (recursive) {
            platform::walk_tree(
                path, add_directory,
                [&](const std::string& directory, const platform::Status& status) {
                    found.told.emplace_back(directory, status);
                    found.all_read = false;
                    found.unreadable_folder = true;
                },
                [&](const std::string& link_or_hidden, const std::string& why) {
                    found.told.emplace_back(link_or_hidden, platform::Status::unsupported(why));
                    // Links and hidden directories are told and counted, but all_read stays as it
                    // is: passing them over does not fail the run.
                    ++found.passed_over;
                });
        } else {
            // Asked before listing, as the names below come with no status that is looked at, and
            // an unreadable folder could pass for an empty one.
            if (const platform::Status readable = platform::directory_readable(path); !readable) {
                found.told.emplace_back(path, readable);
                found.all_read = false;
                found.unreadable_folder = true;
                continue;
            }
            // The files of all paths share one list, so only its growth tells whether this
            // directory held an image.
            const std::size_t before = found.files.size();
            add_directory(path);
            const std::vector<std::string> below = platform::list_subdirectories(path).names;
            if (below.empty()) continue;
            // Here nothing was read though there may be something below, so the directory gets a
            // line of its own and fails the run. Its subdirectories are not added to not_read.
            if (found.files.size() == before) {
                found.told.emplace_back(
                    path, platform::Status::unsupported("no images here; subdirectories are read with --recursive"));
                found.all_read = false;
                continue;
            }
            // Must come before the sum, while 0 still means that none was met. Directories with 2
            // and 3 subdirectories give one line that names the first of the 2 and says "one of
            // 5".
            if (found.not_read == 0) first_not_read = platform::join_path(path, below.front());
            found.not_read += below.size();
        }
    }
    // Told once, after all the paths, and without touching all_read, since the images beside these
    // subdirectories were found.
    if (found.not_read > 0)
        found.told.emplace_back(first_not_read,
                                platform::Status::unsupported(
                                    found.not_read == 1 ? "a subdirectory not read; --recursive reads it"
                                                        : "one of " + std::to_string(found.not_read) +
                                                              " subdirectories not read; --recursive reads them"));
    return found;
}

}  // namespace collection
