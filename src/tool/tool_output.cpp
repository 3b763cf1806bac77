/*
 * Writes the messages that commands send to err, each one line that begins with the tool's name.
 * Reasons of failures and file names pass through messages::escaped on the way.
 */
#include "tool/tool_output.h"

#include <ostream>

#include "messages/escaped.h"

namespace tool {

int usage_error(std::ostream& err, const std::string& command, const std::string& problem) {
    // An empty command stands for the tool itself: the hint is then 'yakrotool --help', and
    // 'yakrotool verify --help' for verify.
    err << "yakrotool: " << problem << " (try 'yakrotool " << (command.empty() ? "" : command + " ") << "--help')\n";
    return wrong_usage;
}

bool report_failure(std::ostream& err, const platform::Status& status) {
    if (status) return false;
    err << "yakrotool: " << messages::escaped(status.reason()) << "\n";
    return true;
}

collection::folder_files files_of(const std::vector<std::string>& operands, bool all, bool recursive,
                                  std::ostream& err) {
    collection::folder_files found = collection::files_of(operands, all, recursive);
    // Told but not fatal: the files that were found are still returned.
    for (const auto& [path, why] : found.told) report_file(err, path, why.reason());
    return found;
}

// The reason comes from a library as often as not, and libraries quote paths raw.
void report_file(std::ostream& err, const std::string& file, const std::string& reason) {
    err << "yakrotool: " << messages::escaped(file) << ": " << messages::escaped(reason) << "\n";
}

}  // namespace tool
