/*
 * Joins a command's help; empty notes leave no blank line.
 */
#include "tool/command.h"

namespace tool {

std::string command::help() const { return usage + "\n" + option_lines(options) + (notes.empty() ? "" : "\n" + notes); }

}  // namespace tool
