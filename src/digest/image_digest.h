#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/status.h"

namespace digest {

// Whether images can be digested: the libraries of SHA-1 and CRC32 load, or why not.
platform::Status digests_available();

// What identifies an image: its CRC32 and SHA-1 (lowercase hex) and the 16-bit sum that a
// cartridge's internal checksum holds.
struct image_digests {
    std::string crc32;
    std::string sha1;
    std::uint16_t sum = 0;
};

// Digests an image of a size known in advance from its bytes as they stream past, in one pass
// over each byte. The sum counts an image whose size is not a power of two as its largest
// power-of-two part once, then the remainder repeated until it fills a part of the same size
// (the rule applied again inside a remainder that is itself not a power of two).
class image_digest {
   public:
    explicit image_digest(std::uint64_t size);
    ~image_digest();
    image_digest(const image_digest&) = delete;
    image_digest& operator=(const image_digest&) = delete;

    void add(std::string_view bytes);
    // The digests of the bytes added, which must be the whole image.
    image_digests finish();

   private:
    void add_to_sum(const unsigned char* bytes, std::size_t length);

    struct piece {
        std::uint64_t size;
        std::uint64_t sum = 0;
    };

    std::vector<piece> pieces_;  // the image's size as descending powers of two
    std::size_t current_ = 0;
    std::uint64_t left_in_current_ = 0;
    std::uint32_t crc_;
    void* sha1_;  // OpenSSL's digest context
};

// The 16-bit sum of pieces of the given sizes and sums under the image rule above.
std::uint16_t mirrored_sum(const std::vector<std::pair<std::uint64_t, std::uint64_t>>& sizes_and_sums);

}  // namespace digest
