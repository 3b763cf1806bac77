#pragma once

#include <vector>

#include "tool/command_line_names.h"

namespace tool {

// The commands, in the order the main help lists them.
const std::vector<command>& command_table();

// yakrotool's own options, given without a command.
const std::vector<command_option>& tool_options();
inline const command_option& version_option() { return tool_options()[1]; }

}  // namespace tool
