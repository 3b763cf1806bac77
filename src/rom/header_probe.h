#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/status.h"
#include "rom/findheader.h"
#include "rom/romheader.h"

namespace loadermod {

// How a header is found in bytes of a given size, and how far into them the finding reads.
struct header_locator {
    std::function<header_location(const byte_reader& read_at, std::int64_t size)> locate;
    std::int64_t reach;
};

// The loader's four probes (findheader), and the scoring of places (detect_header).
const header_locator& four_probes();
const header_locator& scored_places();

// One ROM file seen through its internal header: opened once, probed, its record read, closed.
struct header_probe {
    platform::Status status;  // the open or read failure, if any; then the rest is not meaningful
    header_location location;
    romheader record;
    std::uint8_t chip_subtype = 0;  // the byte before the record, read where the record needs it

    std::int32_t header_offset() const { return header_base + location.adjustment; }
};

// The header of bytes of a given size, found by the locator.
header_probe probe_bytes(const byte_reader& read_at, std::int64_t size, const header_locator& locator);

header_probe probe_header(const std::string& path, const header_locator& locator = four_probes());
// The file name inside the open directory directory_fd.
header_probe probe_header(int directory_fd, const std::string& name);

// The ROM size byte as megabits ("8" and unit), or "UNSURE" outside 7..13.
std::string rom_size_text(std::uint8_t romsize, const char* unit);

// The error box for a file that could not be opened or read, in the locator's error form.
inline constexpr const char* read_error_title = "Error";
std::string read_error_message(const std::string& path, const platform::Status& status);

}  // namespace loadermod
