/*
 * Lists a directory's files through the pattern its filter selects, with anything but 0 meaning
 * every file.
 */
#include "rom/games_list.h"

#include "platform/file_list.h"

namespace rom {

const char* pattern_for(std::int16_t filter) { return filter == 0 ? snes_pattern : all_pattern; }

std::vector<std::string> games_list(const std::string& directory, std::int16_t filter) {
    return platform::list_files(directory, pattern_for(filter));
}

}  // namespace rom
