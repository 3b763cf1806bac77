/*
 * Binds libarchive's functions at run time into a table of function pointers, kept together with a
 * status for the whole process. Callers check that status before they call through the table.
 */
#include "verify/archive_library.h"

#include "platform/shared_library.h"

namespace verify {
namespace {

loaded_archive_library loaded() {
    platform::shared_library library(YAKRO_LIBARCHIVE_SONAME);
    loaded_archive_library result;
    archive_library& f = result.functions;
    library.look_up("archive_read_new", f.read_new);
    library.look_up("archive_read_free", f.read_free);
    library.look_up("archive_read_support_format_zip", f.support_zip);
    library.look_up("archive_read_support_format_7zip", f.support_7zip);
    library.look_up("archive_read_open_fd", f.open_fd);
    library.look_up("archive_read_next_header", f.next_header);
    library.look_up("archive_read_data_block", f.data_block);
    library.look_up("archive_read_data", f.data);
    library.look_up("archive_errno", f.error_number);
    library.look_up("archive_error_string", f.error_string);
    library.look_up("archive_format", f.format);
    library.look_up("archive_entry_pathname", f.pathname);
    library.look_up("archive_entry_pathname_utf8", f.pathname_utf8);
    library.look_up("archive_entry_size_is_set", f.size_is_set);
    library.look_up("archive_entry_size", f.size);
    library.look_up("archive_entry_filetype", f.filetype);
    // Checked once, after the last look-up: a failure keeps its error number, and its reason gains
    // a prefix that says what cannot be done.
    if (!library.status())
        result.status =
            platform::Status::failure(library.status().error, "archives cannot be read: " + library.status().reason);
    return result;
}

}  // namespace

// The first call does the loading, and later calls, from whichever thread, get the same object; a
// failure is kept too, and loading is not tried again.
const loaded_archive_library& load_archive_library() {
    static const loaded_archive_library library = loaded();
    return library;
}

}  // namespace verify
