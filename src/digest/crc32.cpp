/*
 * Computes CRC32 through whichever library the first call finds, and keeps that choice for the
 * process. Both entry points go through crc32_library(), so asking crc32_available() first also
 * does the loading, and its status must be good before crc32_update is called.
 */
#include "digest/crc32.h"

#include <algorithm>

#include "platform/optional_libraries.h"

namespace digest {
namespace {

// The CRC32 of ISA-L where it is installed, zlib's otherwise.
struct crc32_functions {
#if defined(YAKRO_HAVE_ISAL)
    decltype(&::crc32_gzip_refl) isal = nullptr;
#endif
    decltype(&::crc32) zlib = nullptr;
    platform::Status status;
};

const crc32_functions& crc32_library() {
    static const crc32_functions library = [] {
        crc32_functions chosen;
#if defined(YAKRO_HAVE_ISAL)
        // When ISA-L loads, zlib is not tried and the status keeps its default, which means
        // success. Otherwise the status is that of loading zlib.
        if (const auto& isal = platform::load_isal_library(); isal.status) {
            chosen.isal = isal.functions.crc32_gzip_refl;
            return chosen;
        }
#endif
        const auto& zlib = platform::load_zlib_library();
        chosen.zlib = zlib.functions.crc32;
        chosen.status = zlib.status;
        return chosen;
    }();
    return library;
}

}  // namespace

const platform::Status& crc32_available() { return crc32_library().status; }

std::uint32_t crc32_update(std::uint32_t crc, const unsigned char* bytes, std::size_t length) {
    const crc32_functions& f = crc32_library();
#if defined(YAKRO_HAVE_ISAL)
    if (f.isal) return f.isal(crc, bytes, length);
#endif
    // zlib counts in 32-bit lengths.
    constexpr std::size_t most = std::size_t{1} << 30;
    // Each piece continues from the CRC of the one before, so the split does not change the
    // result: 2 GiB and 1 byte take three calls, the last for a single byte. A length of 0 returns
    // crc as it came.
    for (std::size_t at = 0; at < length; at += most) {
        const std::size_t piece = std::min(most, length - at);
        crc = static_cast<std::uint32_t>(f.zlib(crc, bytes + at, static_cast<uInt>(piece)));
    }
    return crc;
}

}  // namespace digest
