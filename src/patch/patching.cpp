/*
 * Decides which form of a file a patch is meant for, applies it and checks the result. The magic
 * picks the path: an IPS goes straight to the file, while a BPS or UPS first has its ends read and
 * its source matched by size and CRC32. The target is built in a buffer of its own and replaces
 * the file only once its CRC32 agrees. fit_of makes the same match without building anything.
 */
#include "patch/patching.h"

#include "digest/verify_file.h"
#include "patch/bps_patch.h"
#include "patch/ips_patch.h"
#include "patch/patch_ends.h"
#include "patch/patch_reader.h"
#include "patch/ups_patch.h"

namespace patch {

namespace {

constexpr std::size_t header_size = digest::copier_header_size;

// The file as it is, then its image without the copier header where it has one.
std::string_view form_of(std::string_view file, patch_base base) {
    // The caller must know that a header is there: substr throws on a file shorter than 512 bytes.
    return base == patch_base::whole_file ? file : file.substr(header_size);
}

bool is_file(std::string_view bytes, std::uint64_t size, std::uint32_t crc) {
    // The size is compared first, which spares a CRC32 over the whole file when it already
    // differs.
    return bytes.size() == size && crc_of(bytes) == crc;
}

// The form of the file that is the file the patch names by size and CRC32.
std::optional<patch_base> form_named(std::string_view file, std::uint64_t size, std::uint32_t crc) {
    // The file as it stands is tried first, so a patch made for a file with its header keeps that
    // header in its source.
    if (is_file(file, size, crc)) return patch_base::whole_file;
    if (has_copier_header(file) && is_file(form_of(file, patch_base::image_without_header), size, crc))
        return patch_base::image_without_header;
    return std::nullopt;
}

patch_step verdict(patch_step step, step_verdict what) {
    step.verdict = what;
    return step;
}

patch_step broken(patch_step step, platform::Status problem) {
    step.verdict = step_verdict::broken;
    step.problem = std::move(problem);
    return step;
}

// An IPS must not get here, since whatever is not a BPS is applied as a UPS; apply_patch sends it
// elsewhere.
platform::Status make_target(patch_format format, std::string_view patch, const patch_ends& ends,
                             std::string_view source, std::string& target) {
    return format == patch_format::bps ? apply_bps(patch, ends, source, target)
                                       : apply_ups(patch, ends, source, target);
}

patch_step apply_with_ends(patch_step step, std::string_view patch, std::string& file) {
    patch_ends ends;
    if (platform::Status read = read_ends(*step.format, patch, ends); !read) return broken(step, read);
    step.source_crc = ends.source_crc;
    step.target_crc = ends.target_crc;
    const std::optional<patch_base> base = form_named(file, ends.source_size, ends.source_crc);
    if (!base) {
        // The target is looked for only after the source has failed, so a patch whose source and
        // target are the same file counts as applicable.
        const bool patched = form_named(file, ends.target_size, ends.target_crc).has_value();
        return verdict(step, patched ? step_verdict::already_patched : step_verdict::for_another_image);
    }
    step.base = *base;
    // The source is a view into file, so the target needs its own string until the patch has been
    // applied.
    std::string target;
    if (platform::Status made = make_target(*step.format, patch, ends, form_of(file, *base), target); !made)
        return broken(step, made);
    if (crc_of(target) != ends.target_crc) return verdict(step, step_verdict::target_differs);
    file = std::move(target);
    return verdict(step, step_verdict::applied);
}

}  // namespace

// A file of 524800 bytes is 512 * 1024 + 512 and counts as having a header; an empty one leaves 0
// and does not.
bool has_copier_header(std::string_view file) { return file.size() % 1024 == header_size; }

patch_step apply_patch(std::string_view patch, std::string& file) {
    patch_step step;
    step.format = format_of(patch);
    if (!step.format) return broken(step, broken_at(0, "not a patch: its first bytes are not PATCH, BPS1 or UPS1"));
    if (*step.format != patch_format::ips) return apply_with_ends(step, patch, file);
    // Noted before the patch is applied, because an IPS changes file itself and may change its
    // size.
    step.ips_over_header = has_copier_header(file);
    if (platform::Status applied = apply_ips(patch, file); !applied) return broken(step, applied);
    return verdict(step, step_verdict::applied);
}

// The order of the tests follows apply_with_ends, so that both give the same answer. A patch that
// fits can still fail when applied, as its body is not decoded here.
patch_fit fit_of(std::string_view patch, std::string_view file) {
    const std::optional<patch_format> format = format_of(patch);
    if (!format) return patch_fit::broken;
    if (*format == patch_format::ips) return patch_fit::unknown;
    patch_ends ends;
    if (!read_ends(*format, patch, ends)) return patch_fit::broken;
    if (form_named(file, ends.source_size, ends.source_crc)) return patch_fit::fits;
    if (form_named(file, ends.target_size, ends.target_crc)) return patch_fit::already_applied;
    return patch_fit::for_another_image;
}

}  // namespace patch
