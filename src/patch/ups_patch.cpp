/*
 * Builds a UPS target by laying the source down first and then XORing the hunks over it. One
 * offset runs through source and target alike and only moves forward, while the reader moves
 * through the patch body. On failure the target is left half made, so the caller must drop it.
 */
#include "patch/ups_patch.h"

#include <algorithm>

#include "patch/patch_reader.h"

namespace patch {

namespace {

// The byte of a file at offset, zero past its end.
std::uint8_t byte_of(std::string_view file, std::uint64_t offset) {
    return offset < file.size() ? static_cast<std::uint8_t>(file[static_cast<std::size_t>(offset)]) : 0;
}

}  // namespace

platform::Status apply_ups(std::string_view patch, const patch_ends& ends, std::string_view source,
                           std::string& target) {
    target.assign(static_cast<std::size_t>(ends.target_size), '\0');
    std::copy_n(source.begin(), std::min(source.size(), target.size()), target.begin());
    const std::uint64_t reach = std::max(ends.source_size, ends.target_size);
    patch_reader reader(patch, ends.body, ends.footer);
    std::uint64_t offset = 0;
    while (!reader.at_end()) {
        const std::size_t hunk = reader.where();
        const std::optional<std::uint64_t> skip = reader.number();
        if (!skip) return broken_at(hunk, "a hunk's offset runs into the footer");
        // After a hunk that ends at the last byte, offset can be reach + 1; the min keeps the
        // subtraction from wrapping.
        if (*skip > reach - std::min(offset, reach)) return broken_at(hunk, "a hunk lies past the source and target");
        offset += *skip;
        while (true) {
            const std::size_t at = reader.where();
            const std::optional<std::uint8_t> change = reader.byte();
            if (!change) return broken_at(at, "a hunk runs into the footer");
            if (*change == 0) break;
            if (offset >= reach) return broken_at(at, "a hunk lies past the source and target");
            // Past a shorter target the change is read and counted but not stored.
            if (offset < target.size())
                target[static_cast<std::size_t>(offset)] = static_cast<char>(byte_of(source, offset) ^ *change);
            ++offset;
        }
        // With offset 0, a skip of 2 and the bytes 05 07 00, bytes 2 and 3 change, byte 4 stays,
        // and the next skip counts from 5.
        ++offset;
    }
    return platform::Status::success();
}

}  // namespace patch
