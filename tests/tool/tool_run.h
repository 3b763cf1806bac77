#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "tool/yakrotool.h"

namespace tool_run {

// What one run of yakrotool gave: its exit status and what it wrote.
struct run {
    int code;
    std::string out;
    std::string err;
};

inline run yakrotool(const std::vector<std::string>& arguments) {
    std::ostringstream out, err;
    const int code = tool::yakrotool(arguments, out, err);
    return {code, out.str(), err.str()};
}

}  // namespace tool_run
