/*
 * Continues a running CRC32 over more bytes, with the library picked at build time.
 */
#include "verify/crc32.h"

#if defined(YAKRO_HAVE_ISAL)
#include <isa-l/crc.h>
#else
#include <zlib.h>

#include <algorithm>
#endif

namespace verify {

std::uint32_t crc32_update(std::uint32_t crc, const unsigned char* bytes, std::size_t length) {
#if defined(YAKRO_HAVE_ISAL)
    return crc32_gzip_refl(crc, bytes, length);
#else
    // zlib counts in 32-bit lengths.
    constexpr std::size_t most = std::size_t{1} << 30;
    // 2.5 GiB goes in as 1, 1 and 0.5 GiB, each piece continuing the crc before it; length 0
    // leaves crc unchanged.
    for (std::size_t at = 0; at < length; at += most) {
        const std::size_t piece = std::min(most, length - at);
        crc = static_cast<std::uint32_t>(::crc32(crc, bytes + at, static_cast<uInt>(piece)));
    }
    return crc;
#endif
}

}  // namespace verify
