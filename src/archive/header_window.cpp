/*
 * Feeds an entry's data blocks to the window until one ends at or past the locator's reach, so
 * that no further block is asked for.
 */
#include "archive/header_window.h"

#include <algorithm>

namespace archives {

header_window read_window(archive* reader, const loadermod::header_locator& locator) {
    header_window window(locator.reach);
    const void* block = nullptr;
    std::size_t length = 0;
    la_int64_t offset = 0;
    for (int result; (result = lib().archive_read_data_block(reader, &block, &length, &offset)) != ARCHIVE_EOF;) {
        // Warnings do not stop the read; a worse result does, with the bytes kept so far.
        if (result < ARCHIVE_WARN) {
            window.status = archive_failure(reader);
            break;
        }
        window.keep(static_cast<std::int64_t>(offset), static_cast<const char*>(block), length);
        if (static_cast<std::int64_t>(offset) + static_cast<std::int64_t>(length) >= window.window_end) break;
    }
    return window;
}

}  // namespace archives
