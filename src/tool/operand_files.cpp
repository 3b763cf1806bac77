/*
 * Sorts what the operands stand for into files to read, saved games and other files, in the
 * operands' order. A directory is listed, or walked with recursive; any other operand is taken as
 * a file. Trouble is reported on err and noted in the result, and the next operand still gets its
 * turn.
 */
#include "tool/operand_files.h"

#include "platform/dir_search.h"
#include "platform/directory_tree.h"
#include "platform/file_list.h"
#include "platform/path.h"
#include "rom/games_list.h"
#include "text/file_pattern.h"
#include "tool/tool_output.h"

namespace tool {

namespace {

// The images the tool reads in a directory: the loader's SNES list, Satellaview and Sufami Turbo
// images, and the archives.
std::string image_pattern(bool all) {
    if (all) return rom::all_pattern;
    return std::string(rom::snes_pattern) + ";" + rom::satellite_pattern + ";" + rom::archive_pattern;
}

}  // namespace

operand_files files_of(const std::vector<std::string>& operands, bool all, bool recursive, std::ostream& err) {
    operand_files found;
    const text::file_pattern images(image_pattern(all)), saves("*.srm");
    // One read of the directory finds the images, the archives and the files that are neither;
    // saved games are judged apart.
    const auto add_directory = [&](const std::string& directory) {
        for (const std::string& name : platform::list_files(directory, rom::all_pattern)) {
            // Images are asked first, so a .srm file that their pattern takes as well goes to
            // files and not to saves.
            std::vector<std::string>& kind = images.matches(name)  ? found.files
                                             : saves.matches(name) ? found.saves
                                                                   : found.not_images;
            kind.push_back(platform::join_path(directory, name));
        }
    };
    for (const std::string& operand : operands) {
        if (!platform::is_existing_directory(operand)) {
            // A path that does not exist lands here too and is kept unchecked.
            found.files.push_back(operand);
        } else if (recursive) {
            platform::walk_tree(
                operand, add_directory,
                [&](const std::string& directory, const platform::Status& status) {
                    report_file(err, directory, status.reason());
                    // An unreadable directory makes the result incomplete, while a path passed
                    // over below is only counted.
                    found.all_read = false;
                },
                [&](const std::string& path, const std::string& why) {
                    report_file(err, path, why);
                    ++found.passed_over;
                });
        } else {
            // Tells this directory's images from those of earlier operands: 5 files before and 5
            // after mean that it gave none. That is reported only if it has subdirectories, so a
            // directory without images or subdirectories passes silently.
            const std::size_t before = found.files.size();
            add_directory(operand);
            if (found.files.size() == before && !platform::list_subdirectories(operand).names.empty()) {
                report_file(err, operand, "no images here; subdirectories are read with --recursive");
                found.all_read = false;
            }
        }
    }
    return found;
}

}  // namespace tool
