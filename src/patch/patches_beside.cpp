/*
 * Finds the patches that share an image's stem and tells how they fit it. The names come from the
 * folder index, then the image is read once and held in memory while the patches are read and
 * judged one after another. A failure to read is kept in the status of the patch concerned, so one
 * bad patch does not hide the others.
 */
#include "patch/patches_beside.h"

#include <algorithm>

#include "archive/archive_limits.h"
#include "collection/companions.h"
#include "digest/crc32.h"
#include "patch/patch_files.h"
#include "patch/patch_format.h"
#include "platform/atomic_file.h"
#include "platform/path.h"

namespace patch {

namespace {

// NAME.ips, NAME.bps and NAME.ups beside NAME.sfc: the stem and a patch's extension, no more.
std::vector<std::string> patch_names(const std::string& directory, const std::string& name,
                                     platform::caseless_index& names) {
    const std::string_view stem = collection::image_stem(name);
    std::vector<std::string> found;
    // For GAME.sfc the prefix is "GAME.": GAME.ips has 4 + 4 characters and passes, GAME.en.ips
    // has 11 and does not. The 4 is the length shared by the three extensions.
    for (std::string& candidate : names.starting_with(directory, std::string(stem) + "."))
        if (candidate.size() == stem.size() + 4 && is_patch_name(candidate) && candidate != name)
            found.push_back(std::move(candidate));
    // The index is ordered by folded names; sorting again puts GAME.IPS before GAME.bps, as bytes
    // compare.
    std::sort(found.begin(), found.end());
    return found;
}

}  // namespace

std::vector<patch_beside> patches_beside(const std::string& directory, const std::string& name,
                                         platform::caseless_index& names) {
    std::vector<patch_beside> patches;
    for (std::string& patch_name : patch_names(directory, name, names))
        patches.push_back({std::move(patch_name), patch_fit::broken, {}});
    if (patches.empty()) return patches;
    std::string image;
    // Judging a fit computes CRC32s, so their availability is settled before the image is read.
    platform::Status image_read = digest::crc32_available();
    if (image_read)
        image_read = platform::read_whole_file(platform::join_path(directory, name), image, archives::largest_image,
                                               archives::image_too_large());
    for (patch_beside& each : patches) {
        std::string bytes;
        // If the image could not be read, its failure becomes the status of each patch and the fit
        // stays broken.
        each.status = image_read ? read_patch(platform::join_path(directory, each.name), bytes) : image_read;
        if (each.status) each.fit = fit_of(bytes, image);
    }
    return patches;
}

const char* fit_words(patch_fit fit) {
    switch (fit) {
        case patch_fit::fits:
            return "fits";
        case patch_fit::for_another_image:
            return "for another image";
        case patch_fit::already_applied:
            return "already applied";
        case patch_fit::unknown:
            return "unknown (an IPS names no base)";
        case patch_fit::broken:
            break;
    }
    return "damaged";
}

}  // namespace patch
