/*
 * Decides which warning about the emulator's location is due and turns the answer to it into the
 * setting that the next start-up check reads.
 */
#include "launch/startupcheck.h"

#include "launch/emu_location.h"

namespace loadermod {

std::optional<std::string> startup_warning(const std::string& yakrodir, std::int16_t warnyakro) {
    if (warnyakro == 0) return std::nullopt;
    // The directory is tested first, so a missing one is named as such and not as a missing
    // program.
    if (!checkemudir(yakrodir)) return "Warning: yakro directory not found";
    if (!checkemuexe(yakrodir)) return "Warning: yakro not found";
    return std::nullopt;
}

std::string warntext_for(const std::string& message) { return "\r\n\r\n" + message; }

std::int16_t warnyakro_after(bool nowarn) {
    const std::int16_t truth_value = nowarn ? -1 : 0;
    // An answer of true becomes -1, whose complement 0 silences startup_warning; false becomes 0,
    // whose complement -1 keeps it on.
    return static_cast<std::int16_t>(~truth_value);
}

std::optional<std::string> setemudir_message(const std::string& yakrodir) {
    if (checkemuexe(yakrodir)) return std::nullopt;
    return "Waring: yakro not found";
}

}  // namespace loadermod
