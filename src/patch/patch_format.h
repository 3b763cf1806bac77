#pragma once

#include <optional>
#include <string_view>

namespace patch {

enum class patch_format { ips, bps, ups };

// The format a patch's magic bytes name: "PATCH", "BPS1" or "UPS1".
std::optional<patch_format> format_of(std::string_view patch);

// "IPS", "BPS" or "UPS".
std::string_view format_name(patch_format format);

// Whether a file's name ends in .ips, .bps or .ups, in any letter case.
bool is_patch_name(std::string_view name);

}  // namespace patch
