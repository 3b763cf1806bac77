#pragma once

#include <string>
#include <vector>

#include "platform/status.h"

namespace tool {

// Whether a command may write its own file at path: never over one of the run's inputs (a list,
// an image, a folder read), however it is named (a link to one is the same file), never over a
// directory, and over another existing file only with force.
platform::Status check_output(const std::string& path, const std::vector<const std::vector<std::string>*>& inputs,
                              bool force);

// Whether two paths name one file, whether it exists yet or not.
bool same_output(const std::string& first, const std::string& second);

}  // namespace tool
