/*
 * Checks a ROM image against its own header while reading the file from front to back. The header
 * is located first through the same open file, then place_image decides where the image begins,
 * and file_digest takes the bytes buffer by buffer. Only after the last byte do finish and
 * judge_header run, in that order, because the checksum verdict compares the finished sum with the
 * stored one. The report passes through all of these steps and is filled in along the way.
 */
#include "digest/verify_file.h"

#include <algorithm>
#include <memory>
#include <span>
#include <vector>

#include "platform/rom_file.h"
#include "rom/findheader.h"
#include "rom/romheader.h"

namespace digest {
namespace {

constexpr std::size_t checksum_at = 0x1E;
constexpr std::size_t read_size = 1 << 20;

// The checksum a header record stores: the byte at 0x1E plus 256 times the byte at 0x1F.
std::uint16_t stored_checksum(const loadermod::header_block& block) {
    // The casts to unsigned char keep a byte of 0x80 or more from counting as negative. Bytes
    // 0x34, 0x12 give 0x1234, and the largest pair gives 65535, which still fits.
    return static_cast<std::uint16_t>(static_cast<unsigned char>(block.bytes[checksum_at]) +
                                      256 * static_cast<unsigned char>(block.bytes[checksum_at + 1]));
}

}  // namespace

image_report verify_file(const std::string& path, const loadermod::header_locator& locator) {
    platform::rom_file file(path);
    return verify_file(file, locator);
}

image_report verify_file(platform::rom_file& file, const loadermod::header_locator& locator) {
    image_report report;
    const platform::Status available = digests_available();
    // A file that could not be opened is reported ahead of unavailable digests, since its status
    // is tested first.
    if (!file.status() || !available) {
        report.status = file.status() ? available : file.status();
        return report;
    }
    const loadermod::header_location location = locator.locate(
        [&](std::int64_t offset, std::span<char> buffer) { return file.read_at(offset, buffer); }, file.size());
    // Must come before file_digest is built: its constructor reads the copierheader and size set
    // here.
    const std::int64_t start = place_image(report, static_cast<std::uint64_t>(file.size()));
    file_digest digest(report, start);
    // One buffer a thread, kept: a fresh one would be cleared and faulted in for every file.
    thread_local const std::unique_ptr<char[]> kept(new char[read_size]);
    const std::span<char> buffer(kept.get(), read_size);
    // A copier header is read too only where the whole file is digested as well.
    for (std::int64_t at = report.copierheader ? 0 : start; at < file.size() && file.status();) {
        const std::size_t got = file.read_at(at, buffer);
        // A read of nothing ends the loop, so a file that became shorter than size() cannot keep
        // it running.
        if (got == 0) break;
        digest.add(at, std::string_view(buffer.data(), got));
        at += static_cast<std::int64_t>(got);
    }
    // Comes before the status is copied, so that a change found here reaches the report.
    file.check_unchanged();
    report.status = file.status();
    digest.finish(report);
    judge_header(report, location);
    return report;
}

file_digest::file_digest(const image_report& report, std::int64_t start) : start_(start), image_(report.size) {
    if (report.copierheader) file_.emplace(report.size + static_cast<std::uint64_t>(start));
}

void file_digest::add(std::int64_t at, std::string_view bytes) {
    if (file_) file_->add(bytes);
    // Cuts off what lies before the image. With start_ 512, a first piece of 1048576 bytes at 0
    // loses 512 and later pieces lose none; a piece of 200 bytes at 0 is skipped whole, as the
    // clamp stops at its length.
    const std::int64_t skip = std::clamp<std::int64_t>(start_ - at, 0, static_cast<std::int64_t>(bytes.size()));
    image_.add(bytes.substr(static_cast<std::size_t>(skip)));
}

void file_digest::finish(image_report& report) {
    report.digests = image_.finish();
    if (file_) report.file_digests = file_->finish();
}

std::int64_t place_image(image_report& report, std::uint64_t file_size) {
    // A file of 1049088 bytes leaves 512, so the image is 1048576 bytes from offset 512; one of
    // 1048576 bytes leaves 0 and is all image.
    report.copierheader = file_size % 1024 == copier_header_size;
    const std::uint64_t start = report.copierheader ? copier_header_size : 0;
    report.size = file_size - start;
    return static_cast<std::int64_t>(start);
}

void judge_header(image_report& report, const loadermod::header_location& location) {
    // Without a valid header the report keeps its defaults: checksum none and no save-RAM code.
    if (!location.headerok) return;
    report.checksum = report.digests.sum == stored_checksum(location.block) ? checksum_state::ok : checksum_state::bad;
    report.sram_code = loadermod::readheader(location.block).sramsize;
}

}  // namespace digest
