#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/status.h"

namespace messages {

// The settings file could not be written at Exit (no keys named), or the keys named kept their
// old values.
std::string settings_not_saved(const std::string& inifile, const std::vector<std::string>& keys,
                               const platform::Status& status);

// The settings file could not be read at start-up: the loader goes on with the first start's
// settings and leaves the file as it is.
std::string settings_not_read(const std::string& inifile, const platform::Status& status);

// The list file could not be checked, created or written.
std::string list_not_written(const std::string& name, const platform::Status& status);

// The question before an existing list file is replaced, and its caption.
std::string overwrite_question(const std::string& name);
inline constexpr const char* overwrite_caption = "DECIDE NOW";

// The list file has been written, and the caption of that message.
std::string list_created(const std::string& name);
inline constexpr const char* finished_caption = "FINISHED";

// How many unreadable files were left out of the list beyond those shown one by one.
std::string more_unreadable(std::size_t count);

}  // namespace messages
