#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "collection/folder_files.h"
#include "collection/image_reading.h"
#include "platform/status.h"

namespace tool {

// The exit statuses of every command.
constexpr int done = 0;
constexpr int failed = 1;
constexpr int wrong_usage = 2;
// verify and rename tell apart an image that is not as it should be (failed) from trouble: a
// file that could not be read, as grep and diff do.
constexpr int trouble = 2;

// Tells a usage error in one line, naming the help to read; returns wrong_usage.
int usage_error(std::ostream& err, const std::string& command, const std::string& problem);

using collection::entry_path;

// Tells on err why what status stands for failed, where it did; whether it did.
bool report_failure(std::ostream& err, const platform::Status& status);

// The files that the operands stand for (collection::files_of), with what was not read told on err.
collection::folder_files files_of(const std::vector<std::string>& operands, bool all, bool recursive,
                                  std::ostream& err);

// Tells on err why file could not be read or written.
void report_file(std::ostream& err, const std::string& file, const std::string& reason);

}  // namespace tool
