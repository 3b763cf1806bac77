#pragma once

#include <string>
#include <vector>

namespace messages {

// What the loader's own command-line options ask for, decided before any window system is
// opened: options of one dash are the window system's and are left to it.
struct loader_arguments {
    enum class action { run, help, version, wrong_usage } what = action::run;
    std::string text;  // what to print: the help or version on standard output, the problem on standard error
};

loader_arguments read_loader_arguments(const std::vector<std::string>& arguments);

// What the window system left unread, which the loader does not know either.
loader_arguments unknown_loader_argument(const std::string& argument);

}  // namespace messages
