/*
 * Checks one ROM image file: it finds the header record, leaves out a copier header, digests the
 * rest in chunks and compares the byte sum with the checksum that the record stores. place_image
 * must run before the digest is made, because the digest needs the image's size in advance.
 */
#include "verify/verify_file.h"

#include <vector>

#include "platform/rom_file.h"
#include "rom/findheader.h"

namespace verify {
namespace {

constexpr std::uint64_t copier_header = 512;
constexpr std::size_t checksum_at = 0x1E;
constexpr std::size_t read_size = 1 << 20;

// The checksum a header record stores: the byte at 0x1E plus 256 times the byte at 0x1F.
std::uint16_t stored_checksum(const loadermod::header_block& block) {
    // The low byte comes first: 0x34 followed by 0x12 is 0x1234.
    return static_cast<std::uint16_t>(static_cast<unsigned char>(block.bytes[checksum_at]) +
                                      256 * static_cast<unsigned char>(block.bytes[checksum_at + 1]));
}

}  // namespace

image_report verify_file(const std::string& path) {
    image_report report;
    platform::rom_file file(path);
    if (!file.status()) {
        report.status = file.status();
        return report;
    }
    const loadermod::header_location location = loadermod::findheader(file);
    const std::int64_t start = place_image(report, static_cast<std::uint64_t>(file.size()));
    image_digest digest(report.size);
    std::vector<char> buffer(read_size);
    // Ends at the end of the file, at a failed read or at one that gives nothing. After a failure
    // the digests cover only the bytes read, so report.status has to be looked at first.
    for (std::int64_t at = start; at < file.size() && file.status();) {
        const std::size_t got = file.read_at(at, buffer);
        if (got == 0) break;
        digest.add(std::string_view(buffer.data(), got));
        at += static_cast<std::int64_t>(got);
    }
    report.status = file.status();
    report.digests = digest.finish();
    report.checksum = checksum_of(location, report.digests);
    return report;
}

std::int64_t place_image(image_report& report, std::uint64_t file_size) {
    // A file of 524800 bytes leaves 512 when divided by 1024, so the image starts at 512 and has
    // 524288 bytes.
    report.copierheader = file_size % 1024 == copier_header;
    const std::uint64_t start = report.copierheader ? copier_header : 0;
    report.size = file_size - start;
    return static_cast<std::int64_t>(start);
}

checksum_state checksum_of(const loadermod::header_location& location, const image_digests& digests) {
    // Without a valid header there is no stored checksum to compare, which is told apart from a
    // wrong one.
    if (!location.headerok) return checksum_state::none;
    return digests.sum == stored_checksum(location.block) ? checksum_state::ok : checksum_state::bad;
}

}  // namespace verify
