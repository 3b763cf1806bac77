#include "launch/emu_location.h"

#include <algorithm>
#include <vector>

#include "platform/dir_search.h"
#include "platform/directory_tree.h"
#include "platform/path.h"
#include "platform/regular_file.h"
#include "text/text_case.h"

namespace loadermod {
namespace {

// The regular files (or links to them) in directory named name in any letter case, in byte order.
std::vector<std::string> regular_files_named(const std::string& directory, std::string_view name) {
    std::vector<std::string> found;
    for (const std::string& entry : platform::list_entries(directory).names)
        if (text::same_caseless(entry, name) &&
            platform::kind_of(platform::join_path(directory, entry)) == platform::file_kind::regular)
            found.push_back(entry);
    return found;
}

}  // namespace

bool checkemudir(const std::string& dir) {
    return !platform::dir_search(dir, platform::search_for::files_and_directories).empty();
}

bool checkemuexe(const std::string& dir) { return !emulator_program(dir).empty(); }

std::string emulator_program(const std::string& dir) {
    // The program stands beside dir's separator, as the command line names it: an empty dir is
    // the root.
    const std::string directory = platform::join_path(dir, "");
    for (const char* name : {"yakro.exe", "yakro"}) {
        const std::vector<std::string> found = regular_files_named(directory, name);
        if (!found.empty()) return platform::join_path(dir, found.front());
    }
    return {};
}

}  // namespace loadermod
