/*
 * Tells patch formats apart by the first bytes of their content or by the end of a file name, both
 * looked up in one table.
 */
#include "patch/patch_format.h"

#include <array>

#include "text/text_case.h"

namespace patch {

namespace {

struct known_format {
    patch_format format;
    std::string_view magic;
    std::string_view name;
    std::string_view extension;
};

constexpr std::array<known_format, 3> known{{
    {patch_format::ips, "PATCH", "IPS", ".ips"},
    {patch_format::bps, "BPS1", "BPS", ".bps"},
    {patch_format::ups, "UPS1", "UPS", ".ups"},
}};

}  // namespace

// A patch shorter than a magic does not match it, so empty input gives nothing.
std::optional<patch_format> format_of(std::string_view patch) {
    for (const known_format& each : known)
        if (patch.starts_with(each.magic)) return each.format;
    return std::nullopt;
}

std::string_view format_name(patch_format format) {
    for (const known_format& each : known)
        if (each.format == format) return each.name;
    return {};
}

bool is_patch_name(std::string_view name) {
    for (const known_format& each : known)
        if (name.size() > each.extension.size() &&
            text::same_caseless(name.substr(name.size() - each.extension.size()), each.extension))
            return true;
    return false;
}

}  // namespace patch
