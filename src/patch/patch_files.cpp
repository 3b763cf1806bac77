/*
 * Moves images and patches between disk and memory. An image comes from a loose file or from an
 * archive, as the path's name decides, and an archived one keeps its entry's name beside its
 * bytes. Writing goes through a temporary file that is finished, read again, compared with the
 * bytes in memory and then renamed, in that order.
 */
#include "patch/patch_files.h"

#include "archive/archive_limits.h"
#include "archive/archive_reader.h"
#include "digest/hex_text.h"
#include "patch/patch_ends.h"
#include "patch/patch_reader.h"
#include "platform/atomic_file.h"
#include "platform/temporary_file.h"

namespace patch {

namespace {

// The walk counts images past the first without reading them, so that an archive of several is
// refused with their number.
platform::Status read_archived_image(const std::string& path, image_file& image) {
    int images = 0;
    platform::Status entry_status;
    const platform::Status opened = archives::for_each_entry(
        path, archives::images_of(false),
        [&](const std::string& name, std::uint64_t size, ::archive* reader) {
            if (++images > 1) return true;
            image.entry = name;
            entry_status = archives::read_entry(reader, size, image.bytes);
            return entry_status.ok();
        },
        [&](const std::string& name, const platform::Status& refused) {
            // An entry that is refused counts as well: one readable image and one refused make
            // two, and neither is chosen.
            if (++images > 1) return;
            image.entry = name;
            entry_status = refused;
        });
    if (!opened) return opened;
    if (images == 0) return platform::Status::invalid("the archive holds no entry named like an image");
    if (images > 1)
        return platform::Status::invalid("the archive holds " + std::to_string(images) +
                                         " entries named like images; patch one unpacked");
    // Exactly one image was counted here, so entry is set and can be dereferenced.
    return entry_status.ok() ? entry_status : entry_status.with_reason(*image.entry + ": " + entry_status.reason());
}

// The whole file's digest as verification gives it: the image's where the file has no header.
const std::string& whole_file_crc(const digest::image_report& report) {
    return report.file_digests ? report.file_digests->crc32 : report.digests.crc32;
}

}  // namespace

platform::Status read_image(const std::string& path, image_file& image) {
    if (archives::is_archive_name(path)) return read_archived_image(path, image);
    return platform::read_whole_file(path, image.bytes, archives::largest_image, archives::image_too_large());
}

platform::Status read_patch(const std::string& path, std::string& bytes) {
    return platform::read_whole_file(path, bytes, largest_patched, "larger than any patch of an SNES image (64 MiB)");
}

digest::image_report write_checked(const std::string& path, std::string_view bytes, bool replace) {
    platform::remove_abandoned_temporaries(path);
    platform::temporary_file file(path);
    file.write(bytes);
    digest::image_report written;
    if (written.status = file.finish(); !written.status) return written;
    written = digest::verify_file(file.path());
    if (!written.status) return written;
    // The report's size leaves a copier header out, so it is added back: 1049088 bytes with a
    // header are reported as 1048576, and 1048576 + 512 matches.
    const bool same = written.size + (written.copierheader ? digest::copier_header_size : 0) == bytes.size() &&
                      whole_file_crc(written) == digest::crc32_text(crc_of(bytes));
    if (!same) {
        written.status = platform::Status::failure(EIO, "what was written reads back otherwise; it is not kept");
        return written;
    }
    written.status = file.move_into_place(replace);
    return written;
}

}  // namespace patch
