/*
 * Maps the chosen filter index to a filter and lists the directory's files by that filter's
 * pattern.
 */
#include "rom/gameslist.h"

#include "platform/filelist.h"

namespace games {

// A negative index, too, gives 1, the pattern for every file.
std::int16_t filterfor(int chosenindex) { return chosenindex == 0 ? 0 : 1; }

const char* patternfor(std::int16_t filter) { return filter == 0 ? snespattern : allpattern; }

std::vector<std::string> gameslist(const std::string& directory, std::int16_t filter) {
    return platform::listfiles(directory, patternfor(filter));
}

}  // namespace games
