#pragma once

#include <string>

#include "platform/status.h"
#include "rom/findheader.h"
#include "rom/romheader.h"

namespace loadermod {

// One ROM file seen through its internal header: opened once, probed, its record read, closed.
struct headerprobe {
    platform::Status status;  // the open or read failure, if any; then the rest is not meaningful
    headerlocation location;
    romheader record;

    std::int32_t headeroffset() const { return headerbase + location.adjustment; }
};

headerprobe probeheader(const std::string& path);

// Whether a title byte lies within 32..126, blank and tilde included.
bool plausibletitlebyte(char c);
bool plausibletitle(const romheader& record);

// The ROM size byte as megabits ("8" and unit), or "UNSURE" outside 7..13.
std::string romsizetext(std::uint8_t romsize, const char* unit);

// The error box for a file that could not be opened or read, in the locator's error form.
inline constexpr const char* readerrortitle = "Error";
std::string readerrormessage(const std::string& path, const platform::Status& status);

}  // namespace loadermod
