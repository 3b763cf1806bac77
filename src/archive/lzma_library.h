#pragma once

#include <lzma.h>

#include "platform/shared_library.h"

namespace verify {

// The functions of liblzma that unpacking a 7z archive's packed header takes, looked up when the
// first such header is met, so that a run without 7z archives does not load the library.
struct lzma_library {
    decltype(&::lzma_properties_decode) properties_decode;
    decltype(&::lzma_raw_decoder) raw_decoder;
    decltype(&::lzma_code) code;
    decltype(&::lzma_end) end;
};

using loaded_lzma_library = platform::loaded_library<lzma_library>;

// The library, loaded by its soname on the first call from any thread; or the reason it cannot be.
const loaded_lzma_library& load_lzma_library();

}  // namespace verify
