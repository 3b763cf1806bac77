#pragma once

#include <string>
#include <string_view>

#include "platform/status.h"

namespace patch {

// The most an IPS patch may make of a file: its offsets have three bytes.
inline constexpr std::size_t ips_reach = std::size_t{1} << 24;

// Applies an IPS patch to a file's bytes, in place: its records in order, each over what the
// ones before wrote; a record of size 0 writes a run of one byte (its count of 0 is corrupt); a
// record past the end grows the file, the gap zero. The marker "EOF" ends the records when
// nothing follows it, or a three-byte size the file is cut (or grown) to, or a JSON object, as
// some translations carry; followed by anything else it is a record at offset 0x454F46, as
// writers that do not step around that offset make. Nothing may reach past 16 MiB. A patch that
// breaks these rules is corrupt at the byte where it does, and the file is then as it was.
platform::Status apply_ips(std::string_view patch, std::string& file);

}  // namespace patch
