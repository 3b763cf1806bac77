#include "launch/startupcheck.h"

#include "launch/emulocation.h"

namespace loadermod {

std::optional<std::string> startupwarning(const std::string& yakrodir, std::int16_t warnyakro) {
    if (warnyakro == 0) return std::nullopt;
    if (!checkemudir(yakrodir)) return "Warning: yakro directory not found";
    if (!checkemuexe(yakrodir)) return "Warning: yakro not found";
    return std::nullopt;
}

std::string warntextfor(const std::string& message) { return "\r\n\r\n" + message; }

std::int16_t warnyakroafter(bool nowarn) {
    const std::int16_t truthvalue = nowarn ? -1 : 0;
    return static_cast<std::int16_t>(~truthvalue);
}

std::optional<std::string> setemudirmessage(const std::string& yakrodir) {
    if (checkemuexe(yakrodir)) return std::nullopt;
    return "Waring: yakro not found";
}

}  // namespace loadermod
