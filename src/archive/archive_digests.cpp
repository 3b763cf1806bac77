/*
 * Verifies the images in an archive without holding a whole one in memory. for_each_entry hands
 * each wanted entry to stream_entry, which passes every block both to the digest and to a window
 * of the bytes the header locator needs. Once the stream has ended at the size the archive gave,
 * the locator finds the header in that window and the checksum is judged by it. Refused entries
 * reach the same image callback, with the refusal as their status.
 */
#include "archive/archive_digests.h"

#include "archive/archive_reader.h"
#include "archive/header_window.h"
#include "digest/image_digest.h"

namespace archives {
namespace {

// Digests one entry as it streams past, its size known from the archive: the image, the
// locator's window and the checksum.
digest::image_report stream_entry(archive* reader, std::uint64_t size, const loadermod::header_locator& locator) {
    digest::image_report report;
    const std::int64_t start = place_image(report, size);
    digest::file_digest digest(report, start);
    header_window window(locator.reach);
    const void* block = nullptr;
    std::size_t length = 0;
    la_int64_t offset = 0;
    // The end of the last block, not a sum of lengths: blocks at 0 to 100 and 200 to 300 leave 300
    // here.
    std::int64_t seen = 0;
    for (int result; (result = lib().archive_read_data_block(reader, &block, &length, &offset)) != ARCHIVE_EOF;) {
        // Results below ARCHIVE_WARN are failures; a mere warning still delivers its block, which
        // is used.
        if (result < ARCHIVE_WARN) {
            report.status = archive_failure(reader);
            return report;
        }
        const auto* bytes = static_cast<const char*>(block);
        const auto at = static_cast<std::int64_t>(offset);
        // Tested before the claimed size, since the two end differently: too_large lets
        // verify_archive's callback return true, while corrupt makes it return false.
        if (static_cast<std::uint64_t>(at) + length > largest_image) {
            report.status = platform::Status::too_large(image_too_large());
            return report;
        }
        if (static_cast<std::uint64_t>(at) + length > size) {
            report.status = platform::Status::corrupt("the entry is longer than the archive says");
            return report;
        }
        window.keep(at, bytes, length);
        digest.add(at, std::string_view(bytes, length));
        seen = at + static_cast<std::int64_t>(length);
    }
    digest.finish(report);
    // An empty entry delivers no block, so seen stays 0 and matches a size of 0.
    if (static_cast<std::uint64_t>(seen) != size) {
        report.status = platform::Status::corrupt("the entry is shorter than the archive says");
        return report;
    }
    // The header is sought after the length check, so a truncated entry is never judged by its
    // checksum.
    const loadermod::header_location location = locator.locate(window.reader(), static_cast<std::int64_t>(size));
    judge_header(report, location);
    return report;
}

}  // namespace

platform::Status verify_archive(
    const std::string& path, bool all, const loadermod::header_locator& locator,
    const std::function<void(const std::string& entry, const digest::image_report&)>& image) {
    // Asked before the archive is opened, so missing digests give one failure for the whole
    // archive and no image is reported.
    if (const platform::Status available = digest::digests_available(); !available) return available;
    return for_each_entry(
        path, images_of(all),
        [&](const std::string& name, std::uint64_t size, archive* reader) {
            const digest::image_report report = stream_entry(reader, size, locator);
            image(name, report);
            // A stream that failed midway leaves the archive unreadable from there on.
            return report.status.ok() || report.status.is_too_large();
        },
        [&](const std::string& name, const platform::Status& refused) {
            digest::image_report report;
            report.status = refused;
            image(name, report);
        });
}

}  // namespace archives
