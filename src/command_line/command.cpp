/*
 * Joins a command's help text, with a blank line before any notes.
 */
#include "command_line/command.h"

namespace command_line {

std::string command::help() const { return usage + "\n" + option_lines(options) + (notes.empty() ? "" : "\n" + notes); }

}  // namespace command_line
