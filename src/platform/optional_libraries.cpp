#include "platform/optional_libraries.h"

// Through a second macro, so that a name given by a macro (the line number of expat) is looked
// up as the name it stands for.
#define YAKRO_NAME_OF(name) #name
#define YAKRO_LOOK_UP(name) from.look_up(YAKRO_NAME_OF(name), functions.name);

// The function that loads a library once, by its soname, and looks up each of its functions.
#define YAKRO_LOADER(loader, library, soname, without_it, functions_of)                                        \
    const loaded_library<library>& loader() {                                                                  \
        static const loaded_library<library> loaded = load_library<library>(                                   \
            soname, without_it, [](shared_library& from, library& functions) { functions_of(YAKRO_LOOK_UP) }); \
        return loaded;                                                                                         \
    }

namespace platform {

// A function added to a header list is looked up here without further change; a new library needs
// its own line.
YAKRO_LOADER(load_archive_library, archive_library, YAKRO_LIBARCHIVE_SONAME, "archives cannot be read",
             YAKRO_LIBARCHIVE_FUNCTIONS)
YAKRO_LOADER(load_lzma_library, lzma_library, YAKRO_LIBLZMA_SONAME, "a packed 7z header cannot be unpacked",
             YAKRO_LIBLZMA_FUNCTIONS)
YAKRO_LOADER(load_expat_library, expat_library, YAKRO_LIBEXPAT_SONAME, "this XML cannot be read", YAKRO_EXPAT_FUNCTIONS)
YAKRO_LOADER(load_crypto_library, crypto_library, YAKRO_LIBCRYPTO_SONAME, "SHA-1 cannot be made",
             YAKRO_LIBCRYPTO_FUNCTIONS)
YAKRO_LOADER(load_zlib_library, zlib_library, YAKRO_LIBZ_SONAME, "no CRC32 can be made", YAKRO_ZLIB_FUNCTIONS)
#if defined(YAKRO_HAVE_ISAL)
YAKRO_LOADER(load_isal_library, isal_library, YAKRO_LIBISAL_SONAME, "no CRC32 by ISA-L", YAKRO_ISAL_FUNCTIONS)
#endif

}  // namespace platform
