#pragma once

#include "command_line/command.h"
#include "command_line/nearest_name.h"
#include "command_line/options.h"
#include "command_line/progress_line.h"
#include "command_line/run_setting.h"

namespace tool {

// The command line's pieces, as every command of the tool names them.
using command_line::command;
using command_line::command_option;
using command_line::help_option;
using command_line::nearest_name;
using command_line::parsed_options;
using command_line::progress_line;
using command_line::run_setting;
using command_line::shows_progress;

}  // namespace tool
