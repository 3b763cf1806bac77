#pragma once

#include <string>

#include "platform/status.h"
#include "settings/choices.h"

namespace settings {

inline constexpr const char* section = "yakroLOAD";

// The settings file beside the loader: the separator is added even to the root, giving "//".
std::string ini_file_for(const std::string& loader_dir);

// Reads the fourteen keys in the loader's order; the file texts stay empty. Values the controls cannot show are brought
// into range (frame rate to the nearest of 1..9, any other out-of-range choice or tick to 0),
// and the games directory is the stored one when it is an existing directory, else loader_dir.
choices loadini(const std::string& inifile, const std::string& loader_dir);

// Writes the fourteen keys in the loader's order. Every key is attempted; the first failure is
// returned so that it can be reported.
platform::Status saveini(const choices& current, const std::string& inifile);

}  // namespace settings
