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
    // One read of the directory finds the images, the archives and the files that are neither;
    // saved games are judged apart.
    const auto add_directory = [&](const std::string& directory) {
        // A link that leads nowhere is read like any file, and told as one that cannot be.
        for (const std::string& name :
             platform::list_files(directory, rom::all_pattern, platform::listed::files_and_dangling_links)) {
            std::vector<std::string>& kind = images.matches(name)  ? found.files
                                             : saves.matches(name) ? found.saves
                                                                   : found.not_images;
            kind.push_back(platform::join_path(directory, name));
        }
    };
    for (const std::string& operand : paths) {
        if (!platform::is_existing_directory(operand)) {
            found.files.push_back(operand);
        } else if (recursive) {
            platform::walk_tree(
                operand, add_directory,
                [&](const std::string& directory, const platform::Status& status) {
                    found.told.emplace_back(directory, status);
                    found.all_read = false;
                },
                [&](const std::string& path, const std::string& why) {
                    found.told.emplace_back(path, platform::Status::unsupported(why));
                    ++found.passed_over;
                });
        } else {
            const std::size_t before = found.files.size();
            add_directory(operand);
            if (found.files.size() == before && !platform::list_subdirectories(operand).names.empty()) {
                found.told.emplace_back(
                    operand, platform::Status::unsupported("no images here; subdirectories are read with --recursive"));
                found.all_read = false;
            }
        }
    }
    return found;
}

}  // namespace collection
