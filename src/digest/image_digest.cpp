/*
 * Computes an image's CRC32, SHA-1 and mirrored 16-bit sum in one pass. The constructor splits the
 * known size into descending powers of two; add passes each chunk to both digests and to
 * add_to_sum, which keeps a separate byte sum for each of those pieces. Finish combines the piece
 * sums through mirrored_sum, so no byte has to be read again for the mirroring. The byte sums use
 * SSE2 or AVX2 where they can.
 */
#include "digest/image_digest.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include <algorithm>

#include "digest/crc32.h"
#include "digest/hex_text.h"
#include "platform/optional_libraries.h"

namespace digest {
namespace {

// The bytes are digested in chunks that stay in the first-level cache while the CRC, the SHA-1
// and the sum each pass over them.
constexpr std::size_t chunk_size = 16 << 10;

// The sum of the bytes, sixteen or (with AVX2) thirty-two at a time, in two chains so that the
// additions overlap.
std::uint64_t byte_sum_plain(const unsigned char* bytes, std::size_t length) {
    std::uint64_t sum = 0;
    std::size_t at = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    __m128i first = zero, second = zero;
    for (; at + 32 <= length; at += 32) {
        // The differences from zero are the bytes themselves, so each half of the register
        // receives the sum of eight bytes, at most 2040, added into a 64-bit lane.
        first = _mm_add_epi64(first, _mm_sad_epu8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at)), zero));
        second = _mm_add_epi64(second,
                               _mm_sad_epu8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at + 16)), zero));
    }
    const __m128i sums = _mm_add_epi64(first, second);
    sum = static_cast<std::uint64_t>(_mm_cvtsi128_si64(sums)) +
          static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(sums, sums)));
#endif
    // Takes the bytes left after the last full 32, or all of them where SSE2 is not compiled in.
    for (; at < length; ++at) sum += bytes[at];
    return sum;
}

#if defined(__x86_64__)
// Only this function is compiled for AVX2, so it may be called only after byte_sum has found that
// the processor has it.
__attribute__((target("avx2"))) std::uint64_t byte_sum_avx2(const unsigned char* bytes, std::size_t length) {
    const __m256i zero = _mm256_setzero_si256();
    __m256i first = zero, second = zero;
    std::size_t at = 0;
    for (; at + 64 <= length; at += 64) {
        first = _mm256_add_epi64(
            first, _mm256_sad_epu8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + at)), zero));
        second = _mm256_add_epi64(
            second, _mm256_sad_epu8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + at + 32)), zero));
    }
    alignas(32) std::uint64_t lanes[4];
    _mm256_store_si256(reinterpret_cast<__m256i*>(lanes), _mm256_add_epi64(first, second));
    // Fewer than 64 bytes remain for the plain sum: of 100 bytes, 64 are summed above, then 32 by
    // SSE2 and 4 singly.
    return lanes[0] + lanes[1] + lanes[2] + lanes[3] + byte_sum_plain(bytes + at, length - at);
}
#endif

std::uint64_t byte_sum(const unsigned char* bytes, std::size_t length) {
#if defined(__x86_64__)
    // The processor is asked once, at the first call.
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (avx2) return byte_sum_avx2(bytes, length);
#endif
    return byte_sum_plain(bytes, length);
}

// libcrypto's functions: whoever digests has made sure that the library is loaded.
const platform::crypto_library& crypto() { return platform::load_crypto_library().functions; }

// The part of sizes_and_sums from first on, expanded to a power of two: its sum and its size.
std::pair<std::uint64_t, std::uint64_t> expanded(const std::vector<std::pair<std::uint64_t, std::uint64_t>>& pieces,
                                                 std::size_t first) {
    const auto [size, sum] = pieces[first];
    if (first + 1 == pieces.size()) return {sum, size};
    // Works from the smallest piece outwards. For sizes 4 and 2 with sums 10 and 3, the rest is 3
    // over 2 bytes, repeated 4 / 2 = 2 times, giving 10 + 6 = 16 over 8 bytes. The division is
    // exact because the sizes are descending powers of two.
    const auto [rest_sum, rest_size] = expanded(pieces, first + 1);
    // The remainder, expanded to rest_size, is repeated until it fills a part as large as this one.
    return {sum + rest_sum * (size / rest_size), size * 2};
}

}  // namespace

std::uint16_t mirrored_sum(const std::vector<std::pair<std::uint64_t, std::uint64_t>>& sizes_and_sums) {
    if (sizes_and_sums.empty()) return 0;
    return static_cast<std::uint16_t>(expanded(sizes_and_sums, 0).first & 0xFFFF);
}

platform::Status digests_available() {
    if (const platform::Status& sha1 = platform::load_crypto_library().status; !sha1) return sha1;
    return crc32_available();
}

image_digest::image_digest(std::uint64_t size) : crc_(0), sha1_(crypto().EVP_MD_CTX_new()) {
    // Each set bit of the size becomes a piece, the highest first: 6 bytes give pieces of 4 and 2.
    // A size of 0 gives none, and its sum is 0.
    for (int bit = 63; bit >= 0; --bit)
        if (size & (std::uint64_t{1} << bit)) pieces_.push_back({std::uint64_t{1} << bit});
    left_in_current_ = pieces_.empty() ? 0 : pieces_.front().size;
    crypto().EVP_DigestInit_ex(static_cast<EVP_MD_CTX*>(sha1_), crypto().EVP_sha1(), nullptr);
}

image_digest::~image_digest() { crypto().EVP_MD_CTX_free(static_cast<EVP_MD_CTX*>(sha1_)); }

void image_digest::add(std::string_view bytes) {
    for (std::size_t from = 0; from < bytes.size(); from += chunk_size) {
        const std::string_view chunk = bytes.substr(from, chunk_size);
        const auto* data = reinterpret_cast<const unsigned char*>(chunk.data());
        crc_ = crc32_update(crc_, data, chunk.size());
        crypto().EVP_DigestUpdate(static_cast<EVP_MD_CTX*>(sha1_), data, chunk.size());
        add_to_sum(data, chunk.size());
    }
}

void image_digest::add_to_sum(const unsigned char* bytes, std::size_t length) {
    // A chunk may cross from one piece into the next: with pieces of 4 and 2, a chunk of 6 bytes
    // is summed as runs of 4 and 2. Bytes past the last piece do not count towards the sum.
    for (std::size_t at = 0; at < length && current_ < pieces_.size();) {
        const auto run = static_cast<std::size_t>(std::min<std::uint64_t>(left_in_current_, length - at));
        pieces_[current_].sum += byte_sum(bytes + at, run);
        at += run;
        left_in_current_ -= run;
        // Moves on as soon as a piece is full, so left_in_current_ is not 0 while pieces remain
        // and each run makes progress.
        if (left_in_current_ == 0 && ++current_ < pieces_.size()) left_in_current_ = pieces_[current_].size;
    }
}

image_digests image_digest::finish() {
    unsigned char sha1[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // Ends the SHA-1 context, so finish is called once, after the last add.
    crypto().EVP_DigestFinal_ex(static_cast<EVP_MD_CTX*>(sha1_), sha1, &length);
    std::vector<std::pair<std::uint64_t, std::uint64_t>> sizes_and_sums;
    for (const piece& p : pieces_) sizes_and_sums.emplace_back(p.size, p.sum);
    return {crc32_text(crc_), hex_text(sha1, length), mirrored_sum(sizes_and_sums)};
}

}  // namespace digest
