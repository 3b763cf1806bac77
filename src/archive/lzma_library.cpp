/*
 * Fills a table of four liblzma functions at run time. The function-local static makes the load
 * happen once, even when several threads make the first call together, and later calls get that
 * same result, a failure included.
 */
#include "archive/lzma_library.h"

namespace verify {

const loaded_lzma_library& load_lzma_library() {
    static const loaded_lzma_library library =
        platform::load_library<lzma_library>(YAKRO_LIBLZMA_SONAME, "a packed 7z header cannot be unpacked",
                                             [](platform::shared_library& from, lzma_library& f) {
                                                 from.look_up("lzma_properties_decode", f.properties_decode);
                                                 from.look_up("lzma_raw_decoder", f.raw_decoder);
                                                 from.look_up("lzma_code", f.code);
                                                 from.look_up("lzma_end", f.end);
                                             });
    return library;
}

}  // namespace verify
