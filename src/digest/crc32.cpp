#include "digest/crc32.h"

#include <zlib.h>

#include <algorithm>

#include "platform/shared_library.h"

#if defined(YAKRO_HAVE_ISAL)
#include <isa-l/crc.h>
#endif

namespace verify {
namespace {

struct crc32_functions {
#if defined(YAKRO_HAVE_ISAL)
    decltype(&::crc32_gzip_refl) isal = nullptr;
#endif
    decltype(&::crc32) zlib = nullptr;
};

const platform::loaded_library<crc32_functions>& crc32_library() {
    static const platform::loaded_library<crc32_functions> library = [] {
#if defined(YAKRO_HAVE_ISAL)
        platform::shared_library isal(YAKRO_LIBISAL_SONAME);
        platform::loaded_library<crc32_functions> fast;
        isal.look_up("crc32_gzip_refl", fast.functions.isal);
        if (isal.status()) return fast;
#endif
        return platform::load_library<crc32_functions>(
            YAKRO_LIBZ_SONAME, "no CRC32 can be made",
            [](platform::shared_library& from, crc32_functions& f) { from.look_up("crc32", f.zlib); });
    }();
    return library;
}

}  // namespace

const platform::Status& crc32_available() { return crc32_library().status; }

std::uint32_t crc32_update(std::uint32_t crc, const unsigned char* bytes, std::size_t length) {
    const crc32_functions& f = crc32_library().functions;
#if defined(YAKRO_HAVE_ISAL)
    if (f.isal) return f.isal(crc, bytes, length);
#endif
    // zlib counts in 32-bit lengths.
    constexpr std::size_t most = std::size_t{1} << 30;
    for (std::size_t at = 0; at < length; at += most) {
        const std::size_t piece = std::min(most, length - at);
        crc = static_cast<std::uint32_t>(f.zlib(crc, bytes + at, static_cast<uInt>(piece)));
    }
    return crc;
}

}  // namespace verify
