#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "digest/image_digest.h"
#include "platform/rom_file.h"
#include "platform/status.h"
#include "rom/findheader.h"
#include "rom/header_probe.h"

namespace digest {

// The internal checksum against the image: a valid pair whose checksum equals the image's sum,
// a valid pair whose checksum does not, or no valid pair at all.
enum class checksum_state { ok, bad, none };

// One image as verification sees it.
struct image_report {
    platform::Status status;    // an open or read failure; then nothing else is meaningful
    bool copierheader = false;  // the file's size leaves 512 after whole kilobytes
    std::uint64_t size = 0;     // the image's size: without the copier header
    image_digests digests;
    // The whole file's digests, copier header included, for a file that has one: older dump
    // lists give those.
    std::optional<image_digests> file_digests;
    checksum_state checksum = checksum_state::none;
    // The save-RAM size code of the header, where it has a valid one.
    std::optional<std::uint8_t> sram_code;
};

// Digests the bytes of a file as they stream past, given with their offset in the file: the image
// always and, for a file with a copier header, the whole file as well.
class file_digest {
   public:
    // For the report's image, which place_image has placed at start.
    file_digest(const image_report& report, std::int64_t start);
    void add(std::int64_t at, std::string_view bytes);
    // Sets the report's digests from the bytes added, which must be the whole file.
    void finish(image_report& report);

   private:
    std::int64_t start_;
    image_digest image_;
    std::optional<image_digest> file_;
};

// The size of a copier header.
inline constexpr std::uint64_t copier_header_size = 512;

// Where the image starts in a file of file_size bytes: after a copier header (512 bytes, which
// a size leaving 512 after whole kilobytes has), else at the start. Sets copierheader and size.
std::int64_t place_image(image_report& report, std::uint64_t file_size);

// Judges the image by the header the locator found at location: its checksum state, and the
// save-RAM size the header gives where it is valid.
void judge_header(image_report& report, const loadermod::header_location& location);

// Reads a ROM file once, the header probes aside: the image is the file without its first 512
// bytes when it has a copier header, the whole file otherwise; its checksum is judged by the
// header that locator finds (the loader's four probes unless told otherwise).
image_report verify_file(const std::string& path, const loadermod::header_locator& locator = loadermod::four_probes());
// The same for a file opened already; a file that changes while it is read is unreadable.
image_report verify_file(platform::rom_file& file, const loadermod::header_locator& locator = loadermod::four_probes());

}  // namespace digest
