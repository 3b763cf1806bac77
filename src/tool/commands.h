#pragma once

#include "tool/command_line_names.h"

namespace tool {

// Each command's row of the table, from the file that runs it.
command info_command();
command list_command();
command verify_command();
command rename_command();
command patch_command();
command dat_command();

}  // namespace tool
