#include "tool/operand_files.h"

#include "platform/dir_search.h"
#include "platform/directory_tree.h"
#include "platform/file_list.h"
#include "platform/path.h"
#include "rom/games_list.h"
#include "tool/tool_output.h"

namespace tool {

std::vector<std::string> directory_files(const std::string& directory, bool all) {
    // One read of the directory finds the games and the archives alike.
    const std::string pattern =
        all ? games::all_pattern : std::string(games::snes_pattern) + ";" + games::archive_pattern;
    std::vector<std::string> files;
    for (const std::string& name : platform::list_files(directory, pattern))
        files.push_back(platform::join_path(directory, name));
    return files;
}

operand_files files_of(const std::vector<std::string>& operands, bool all, bool recursive, std::ostream& err) {
    operand_files found;
    const auto add_directory = [&](const std::string& directory) {
        found.directories.push_back(directory);
        const std::vector<std::string> files = directory_files(directory, all);
        found.files.insert(found.files.end(), files.begin(), files.end());
    };
    for (const std::string& operand : operands) {
        if (!platform::is_existing_directory(operand)) {
            found.files.push_back(operand);
        } else if (recursive) {
            platform::walk_tree(operand, add_directory,
                                [&](const std::string& directory, const platform::Status& status) {
                                    report_file(err, directory, status.reason());
                                    found.all_read = false;
                                });
        } else {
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
