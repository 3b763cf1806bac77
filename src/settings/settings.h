#pragma once

#include <string>
#include <vector>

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

// The same, with what kept the file from being read (a missing file is no problem): the values
// are then the first start's.
struct loaded_settings {
    choices values;
    platform::Status problem;
};
loaded_settings load_settings(const std::string& inifile, const std::string& loader_dir);

// What a save did. A file that could not be read or replaced keeps all it held (status says
// why, refused is empty); otherwise a key whose value was refused kept its old value while the
// others were saved (refused names it, status says why).
struct save_result {
    platform::Status status;
    std::vector<std::string> refused;
    bool ok() const { return status.ok(); }
    explicit operator bool() const { return ok(); }
};

// Writes the fourteen keys in the loader's order into the file as it stands, and replaces the
// file once, atomically: an interrupted save leaves the old settings or the new ones.
save_result saveini(const choices& current, const std::string& inifile);

}  // namespace settings
