#pragma once

#include <string>

namespace loadermod {

// Whether the directory search with directories finds dir, exactly as passed.
bool checkemudir(const std::string& dir);

// Whether dir holds the emulator's program file (emulator_program).
bool checkemuexe(const std::string& dir);

// The emulator's program file in dir, the one rule that the start-up check, the check before a
// start and the start share: the regular file "yakro.exe" in any letter case, or, where there is
// none, a regular file named "yakro" in any letter case (a native build); the first in byte
// order among several. Spelled as it is stored; empty when there is none.
std::string emulator_program(const std::string& dir);

}  // namespace loadermod
