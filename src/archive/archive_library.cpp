/*
 * Loads libarchive on demand and fills a table of function pointers from it. The static local
 * makes the first call do the work, even with several threads calling, and every later call gets
 * the same result, a failed load included: it is not tried again.
 */
#include "archive/archive_library.h"

namespace verify {

const loaded_archive_library& load_archive_library() {
    static const loaded_archive_library library = platform::load_library<archive_library>(
        YAKRO_LIBARCHIVE_SONAME, "archives cannot be read", [](platform::shared_library& from, archive_library& f) {
            // The compiler cannot compare a looked-up name with its field's type, so each string
            // must name the very function the field was declared from in archive_library.
            from.look_up("archive_read_new", f.read_new);
            from.look_up("archive_read_free", f.read_free);
            from.look_up("archive_read_support_format_zip", f.support_zip);
            from.look_up("archive_read_support_format_7zip", f.support_7zip);
            from.look_up("archive_read_open_fd", f.open_fd);
            from.look_up("archive_read_next_header", f.next_header);
            from.look_up("archive_read_data_block", f.data_block);
            from.look_up("archive_read_data", f.data);
            from.look_up("archive_errno", f.error_number);
            from.look_up("archive_error_string", f.error_string);
            from.look_up("archive_format", f.format);
            from.look_up("archive_entry_pathname", f.pathname);
            from.look_up("archive_entry_pathname_utf8", f.pathname_utf8);
            from.look_up("archive_entry_size_is_set", f.size_is_set);
            from.look_up("archive_entry_size", f.size);
            from.look_up("archive_entry_filetype", f.filetype);
        });
    return library;
}

}  // namespace verify
