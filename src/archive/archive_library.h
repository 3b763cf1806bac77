#pragma once

#include <archive.h>
#include <archive_entry.h>

#include "platform/shared_library.h"

namespace verify {

// The functions of libarchive that reading archives takes, looked up once, when the first
// archive is met: the library brings libxml2 and ICU with it, which every run of the tool and
// the loader would load at start-up otherwise, also when no archive is involved.
struct archive_library {
    decltype(&::archive_read_new) read_new;
    decltype(&::archive_read_free) read_free;
    decltype(&::archive_read_support_format_zip) support_zip;
    decltype(&::archive_read_support_format_7zip) support_7zip;
    decltype(&::archive_read_open_fd) open_fd;
    decltype(&::archive_read_next_header) next_header;
    decltype(&::archive_read_data_block) data_block;
    decltype(&::archive_read_data) data;
    decltype(&::archive_errno) error_number;
    decltype(&::archive_error_string) error_string;
    decltype(&::archive_format) format;
    decltype(&::archive_entry_pathname) pathname;
    decltype(&::archive_entry_pathname_utf8) pathname_utf8;
    decltype(&::archive_entry_size_is_set) size_is_set;
    decltype(&::archive_entry_size) size;
    decltype(&::archive_entry_filetype) filetype;
};

// The library, loaded by its soname on the first call from any thread; or, where it cannot be
// loaded, the reason, which each archive is then refused with.
using loaded_archive_library = platform::loaded_library<archive_library>;

const loaded_archive_library& load_archive_library();

}  // namespace verify
