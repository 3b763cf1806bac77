/*
 * Runs a list of patch files over one image in memory, each working on what the one before left in
 * bytes. The first that cannot be read or applied ends the loop, and refusal_of words the reason
 * from its verdict. This code writes no file, so "nothing written" relies on the caller not saving
 * bytes after a refusal.
 */
#include "patch/patch_chain.h"

#include "patch/patch_files.h"

namespace patch {
namespace {

std::string refusal_of(const patch_step& step, const std::string& image) {
    switch (step.verdict) {
        case step_verdict::for_another_image:
            return "made for another image: neither " + image +
                   " nor its image without a copier header has the size and CRC32 it patches; nothing written";
        case step_verdict::already_patched:
            return "already patched: " + image + " is what this patch makes; nothing written";
        case step_verdict::target_differs:
            return "what it makes of " + image + " has not the CRC32 it names; nothing written";
        case step_verdict::applied:
        case step_verdict::broken:
            break;
    }
    // Reached for broken, whose problem tells where and why; apply_chain does not pass applied.
    return step.problem.place() + ": " + step.problem.reason() + "; nothing written";
}

}  // namespace

patch_chain apply_chain(const std::vector<std::string>& patch_files, const std::string& image_name,
                        std::string& bytes) {
    patch_chain chain;
    for (std::size_t i = 0; i < patch_files.size(); ++i) {
        std::string patch;
        if (const platform::Status read = read_patch(patch_files[i], patch); !read) {
            chain.refused = i;
            chain.refusal = read.reason() + "; nothing written";
            chain.damaged = true;
            return chain;
        }
        // Asked before apply_patch, which may change the very bytes this looks at.
        const bool headered = has_copier_header(bytes);
        const patch_step step = apply_patch(patch, bytes);
        if (step.verdict != step_verdict::applied) {
            // With three patches and the second refused, refused is 1 and applied holds one step.
            chain.refused = i;
            chain.refusal = refusal_of(step, image_name);
            chain.damaged = step.verdict == step_verdict::broken;
            return chain;
        }
        chain.applied.push_back({patch_files[i], step, step.ips_over_header && headered});
    }
    return chain;
}

}  // namespace patch
