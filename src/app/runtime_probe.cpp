// Stands for the libraries the tool opens by soname: it takes the address of every function the
// tool looks up in them, so that dpkg-shlibdeps finds the least version of each that has them.
// Built for the package build alone, never run or installed.
#include "platform/optional_libraries.h"

#define YAKRO_PROBE(name) reinterpret_cast<const void*>(&::name),

int main() {
    // Volatile, so that no address is left out as unread.
    const void* volatile used[] = {
#if defined(YAKRO_PROBE_DEPENDS)
        YAKRO_LIBARCHIVE_FUNCTIONS(YAKRO_PROBE) YAKRO_LIBLZMA_FUNCTIONS(YAKRO_PROBE) YAKRO_EXPAT_FUNCTIONS(YAKRO_PROBE)
            YAKRO_LIBCRYPTO_FUNCTIONS(YAKRO_PROBE) YAKRO_ZLIB_FUNCTIONS(YAKRO_PROBE)
#else
        YAKRO_ISAL_FUNCTIONS(YAKRO_PROBE)
#endif
    };
    return used[0] == nullptr;
}
