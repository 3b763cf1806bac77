#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "patch/patch_format.h"
#include "platform/status.h"

namespace patch {

// How a patch stood to the file it was given.
enum class step_verdict {
    applied,
    for_another_image,  // a BPS or UPS made for neither the file nor its image
    already_patched,    // the file, or its image, is the patch's target already
    target_differs,     // what the patch made is not the target it names
    broken,             // the patch is corrupt, or of no format known
};

// What a patch was applied to: the file as it is, or its image without the copier header.
enum class patch_base { whole_file, image_without_header };

struct patch_step {
    step_verdict verdict = step_verdict::broken;
    std::optional<patch_format> format;
    patch_base base = patch_base::whole_file;
    // An IPS, which names no base, applied to a file that has a copier header.
    bool ips_over_header = false;
    platform::Status problem;  // for broken: where and why
    // What a BPS or UPS names: the CRC32s of the file it is made for and of the file it makes.
    std::optional<std::uint32_t> source_crc, target_crc;
};

// Whether a file's size leaves the 512 bytes of a copier header after whole kilobytes.
bool has_copier_header(std::string_view file);

// Applies one patch to a file's bytes. An IPS is applied to the file as it is. A BPS or UPS is
// applied to the file when its source is the file, and to the image without the copier header
// when its source is that image; the result is the patch's target (so a copier header stays only
// where the target has one), its CRC32 checked. On anything but applied, file is as it was.
patch_step apply_patch(std::string_view patch, std::string& file);

// How a patch fits a file, told without applying it.
enum class patch_fit {
    fits,               // a BPS or UPS made for the file or its image
    for_another_image,  // made for another
    already_applied,    // the file, or its image, is its target
    unknown,            // an IPS: it names no base
    broken,
};

patch_fit fit_of(std::string_view patch, std::string_view file);

}  // namespace patch
