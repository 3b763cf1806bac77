#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/status.h"

namespace platform {

// Splits the arguments part of a command line (what follows the program name) as the Microsoft
// C runtime does: blanks and tabs separate, double quotes group and are removed, "" inside
// quotes is one literal quote, and backslashes are literal unless they precede a quote.
std::vector<std::string> split_command_line(std::string_view arguments);

// Starts program with the arguments, directly and never through a shell, and returns at once
// without waiting for it. The program inherits the current directory. A program that cannot be
// started (missing, not executable, a directory) is reported with the system's reason.
Status start_process(const std::string& program, const std::vector<std::string>& arguments);

}  // namespace platform
