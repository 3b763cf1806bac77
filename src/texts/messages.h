#pragma once

#include <cstddef>
#include <string>

#include "platform/status.h"

namespace texts {

// The settings file could not be written at Exit.
std::string settingsnotsaved(const std::string& inifile, const platform::Status& status);

// The list file could not be checked, created or written.
std::string listnotwritten(const std::string& name, const platform::Status& status);

// The question before an existing list file is replaced, and its caption.
std::string overwritequestion(const std::string& name);
inline constexpr const char* overwritecaption = "DECIDE NOW";

// The list file has been written, and the caption of that message.
std::string listcreated(const std::string& name);
inline constexpr const char* finishedcaption = "FINISHED";

// How many unreadable files were left out of the list beyond those shown one by one.
std::string moreunreadable(std::size_t count);

}  // namespace texts
