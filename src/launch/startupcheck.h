#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace loadermod {

// The start-up warning that is due for the emulator directory, or none: nothing while warnyakro
// is 0, else whether the directory or the program in it is missing.
std::optional<std::string> startup_warning(const std::string& yakrodir, std::int16_t warnyakro);

// The warning dialog's text: two line ends, then the message.
std::string warntext_for(const std::string& message);

// warnyakro after the dialog: the bitwise complement of its answer, -1 (on) or 0 (off).
std::int16_t warnyakro_after(bool nowarn);

// The message after a newly picked emulator directory, or none when the program is there.
std::optional<std::string> setemudir_message(const std::string& yakrodir);

}  // namespace loadermod
