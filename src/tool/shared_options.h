#pragma once

#include "tool/command_line_names.h"

namespace tool {

// The options that several commands take alike, declared once. (--all, --force and --detect are
// named alike too, but each command says in its help what it does with them.)
inline const command_option dat_option{"dat", 'd', "FILE", "a known-good dump list; may be given again"};
inline const command_option recursive_option{"recursive", 'r', nullptr,
                                             "a DIR's subdirectories too, depth first in byte order of names"};
inline const command_option json_option{"json", 'j', nullptr, "one JSON object per line instead of text"};

}  // namespace tool
