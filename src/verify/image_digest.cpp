/*
 * Computes the CRC32, SHA-1 and mirrored byte sum of an image in one pass, from chunks of whatever
 * length. The constructor cuts the announced size into powers of two, add feeds the bytes to zlib,
 * to OpenSSL and to the piece they fall in, and finish turns the totals into the result. finish
 * ends the SHA-1 calculation, so it comes once, after the last add.
 */
#include "verify/image_digest.h"

#include <openssl/evp.h>
#include <zlib.h>

#include <cstdio>

namespace verify {
namespace {

std::string hex(const unsigned char* bytes, std::size_t count) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 0x0F];
    }
    return text;
}

// The part of sizes_and_sums from first on, expanded to a power of two: its sum and its size.
std::pair<std::uint64_t, std::uint64_t> expanded(const std::vector<std::pair<std::uint64_t, std::uint64_t>>& pieces,
                                                 std::size_t first) {
    const auto [size, sum] = pieces[first];
    // With 2 MiB of sum 10 and then 1 MiB of sum 3, the recursion returns {3, 1 MiB}; that part
    // counts 2 / 1 = 2 times, which gives {16, 4 MiB}.
    if (first + 1 == pieces.size()) return {sum, size};
    const auto [rest_sum, rest_size] = expanded(pieces, first + 1);
    // The remainder, expanded to rest_size, is repeated until it fills a part as large as this one.
    return {sum + rest_sum * (size / rest_size), size * 2};
}

}  // namespace

std::uint16_t mirrored_sum(const std::vector<std::pair<std::uint64_t, std::uint64_t>>& sizes_and_sums) {
    if (sizes_and_sums.empty()) return 0;
    return static_cast<std::uint16_t>(expanded(sizes_and_sums, 0).first & 0xFFFF);
}

image_digest::image_digest(std::uint64_t size) : crc_(::crc32(0L, Z_NULL, 0)), sha1_(EVP_MD_CTX_new()) {
    // Going from the highest bit down puts the pieces in image order, largest first: 3 MiB becomes
    // 2 MiB and 1 MiB. A size of 0 gives no pieces and a sum of 0.
    for (int bit = 63; bit >= 0; --bit)
        if (size & (std::uint64_t{1} << bit)) pieces_.push_back({std::uint64_t{1} << bit});
    left_in_current_ = pieces_.empty() ? 0 : pieces_.front().size;
    EVP_DigestInit_ex(static_cast<EVP_MD_CTX*>(sha1_), EVP_sha1(), nullptr);
}

image_digest::~image_digest() { EVP_MD_CTX_free(static_cast<EVP_MD_CTX*>(sha1_)); }

void image_digest::add(std::string_view bytes) {
    crc_ = ::crc32(crc_, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size()));
    EVP_DigestUpdate(static_cast<EVP_MD_CTX*>(sha1_), bytes.data(), bytes.size());
    // A run ends with the piece or with the chunk, so one call can fill several pieces. Bytes
    // beyond the announced size count in the CRC32 and SHA-1 but not in the sum.
    for (std::size_t at = 0; at < bytes.size() && current_ < pieces_.size();) {
        const std::size_t run = static_cast<std::size_t>(std::min<std::uint64_t>(left_in_current_, bytes.size() - at));
        std::uint64_t sum = 0;
        for (std::size_t i = at; i < at + run; ++i) sum += static_cast<unsigned char>(bytes[i]);
        pieces_[current_].sum += sum;
        at += run;
        left_in_current_ -= run;
        if (left_in_current_ == 0 && ++current_ < pieces_.size()) left_in_current_ = pieces_[current_].size;
    }
}

image_digests image_digest::finish() {
    unsigned char sha1[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_DigestFinal_ex(static_cast<EVP_MD_CTX*>(sha1_), sha1, &length);
    char crc[9];
    // Padded with zeros to eight digits, the exact length that dat_list::match needs to read it
    // back.
    std::snprintf(crc, sizeof crc, "%08lx", crc_ & 0xFFFFFFFFul);
    std::vector<std::pair<std::uint64_t, std::uint64_t>> sizes_and_sums;
    for (const piece& p : pieces_) sizes_and_sums.emplace_back(p.size, p.sum);
    return {crc, hex(sha1, length), mirrored_sum(sizes_and_sums)};
}

}  // namespace verify
