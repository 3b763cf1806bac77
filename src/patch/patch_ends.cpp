/*
 * Reads the frame of a BPS or UPS patch: the sizes at its front and the CRC32s at its back, which
 * bound the body between them. read_ends checks the length, then the CRC32 over the patch, and
 * only then parses numbers. ends is filled along the way, so it counts only after success.
 */
#include "patch/patch_ends.h"

#include <string>

#include "patch/patch_reader.h"

namespace patch {

namespace {

constexpr std::size_t magic_size = 4;    // "BPS1", "UPS1"
constexpr std::size_t footer_size = 12;  // source, target and patch CRC32s

platform::Status read_size(patch_reader& reader, std::uint64_t& size, const char* what) {
    const std::size_t at = reader.where();
    const std::optional<std::uint64_t> number = reader.number();
    if (!number) return broken_at(at, std::string("the ") + what + " size runs into the footer");
    if (*number > largest_patched) return broken_at(at, std::string("the ") + what + " size is past 64 MiB");
    size = *number;
    return platform::Status::success();
}

}  // namespace

platform::Status read_ends(patch_format format, std::string_view patch, patch_ends& ends) {
    // The minimum of 16 bytes also keeps the subtractions below from wrapping.
    if (patch.size() < magic_size + footer_size)
        return broken_at(patch.size(), "the patch is too short to hold its header and footer");
    // In a patch of 100 bytes the footer starts at 88: source CRC32 at 88, target at 92, the
    // patch's own at 96, covering bytes 0 to 95.
    ends.footer = patch.size() - footer_size;
    const std::uint32_t patch_crc = word_at(patch, patch.size() - 4);
    if (crc_of(patch.substr(0, patch.size() - 4)) != patch_crc)
        return broken_at(patch.size() - 4, "the patch is damaged: its CRC32 does not match its bytes");
    patch_reader reader(patch, magic_size, ends.footer);
    if (platform::Status read = read_size(reader, ends.source_size, "source"); !read) return read;
    if (platform::Status read = read_size(reader, ends.target_size, "target"); !read) return read;
    if (format == patch_format::bps) {
        const std::size_t at = reader.where();
        const std::optional<std::uint64_t> metadata = reader.number();
        // The metadata is stepped over, not kept, so that body lands on the first action.
        if (!metadata || !reader.bytes(*metadata)) return broken_at(at, "the metadata runs into the footer");
    }
    ends.body = reader.where();
    ends.source_crc = word_at(patch, ends.footer);
    ends.target_crc = word_at(patch, ends.footer + 4);
    return platform::Status::success();
}

}  // namespace patch
