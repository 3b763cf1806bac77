#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace tool {

// The command-line companion: "info" prints the details panel of ROM files, "list" writes the
// ROM list of a directory. Returns the exit code: 0 done, 1 failure, 2 wrong usage.
// err_is_terminal says whether err is a terminal, which earns a progress line on long lists.
int yakrotool(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err, bool err_is_terminal);

}  // namespace tool
