#pragma once

#include <string>
#include <vector>

#include "platform/status.h"

namespace platform {

// Whether a run may write a file of its own at path: never over one of the run's inputs (a list,
// an image, a folder read), however it is named (a link to one is the same file), never over a
// directory, and over another existing file only with force.
Status check_output(const std::string& path, const std::vector<const std::vector<std::string>*>& inputs, bool force);

// Whether two paths name one file, whether it exists yet or not.
bool same_output(const std::string& first, const std::string& second);

}  // namespace platform
