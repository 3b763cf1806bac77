#pragma once

#include <string>

namespace loadermod {

// Whether the directory search with directories finds dir, exactly as passed.
bool checkemudir(const std::string& dir);

// Whether dir, the separator and "yakro.exe" names the emulator's program file, in any case.
bool checkemuexe(const std::string& dir);

// The program file of the emulator in dir, spelled as it is stored; empty when there is none.
std::string emulator_program(const std::string& dir);

}  // namespace loadermod
