#pragma once

#include <string>
#include <vector>

#include "patch/patching.h"
#include "platform/caseless_index.h"

namespace patch {

// A patch that lies beside an image under its stem (NAME.ips, NAME.bps or NAME.ups, in any letter
// case), and how it fits the image.
struct patch_beside {
    std::string name;
    patch_fit fit = patch_fit::broken;
    platform::Status status;  // why the patch or the image could not be read, if so
};

// The patches beside the image name in directory, in byte order of their names; the image is read
// only where there is one.
std::vector<patch_beside> patches_beside(const std::string& directory, const std::string& name,
                                         platform::caseless_index& names);

// How a fit is told: "fits", "for another image", "already applied", "unknown (an IPS names no
// base)" or "damaged".
const char* fit_words(patch_fit fit);

}  // namespace patch
