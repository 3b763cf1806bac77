#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "tool/yakrotool.h"

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    return tool::yakrotool(arguments, std::cout, std::cerr, ::isatty(STDERR_FILENO) == 1);
}
