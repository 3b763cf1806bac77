/*
 * Common ground for the zip and 7z readings: open_reader starts a libarchive reader on an open
 * descriptor, listed copies an entry's name, kind and size out of its header, and size_refusal
 * judges that copy before any data is unpacked.
 */
#include "archive/archive_entries.h"

#include <cerrno>

#include "platform/path.h"
#include "platform/regular_file.h"

namespace archives {

const platform::archive_library& lib() { return platform::load_archive_library().functions; }

platform::Status archive_failure(archive* reader) {
    const char* reason = lib().archive_error_string(reader);
    // libarchive may leave the error number at 0 or the text null, so EIO and a general reason
    // stand in.
    return platform::Status::failure(lib().archive_errno(reader) ? lib().archive_errno(reader) : EIO,
                                     reason ? reason : "the archive is damaged");
}

listed_entry listed(archive_entry* entry, const text::file_pattern& pattern) {
    listed_entry read;
    read.name = lib().archive_entry_pathname(entry) ? lib().archive_entry_pathname(entry) : "";
    read.wanted =
        lib().archive_entry_filetype(entry) == AE_IFREG && pattern.matches(platform::split_path(read.name).name);
    // An unset size stays empty instead of becoming 0, so that size_refusal can tell it from an
    // empty entry.
    if (lib().archive_entry_size_is_set(entry)) read.size = static_cast<std::uint64_t>(lib().archive_entry_size(entry));
    return read;
}

std::optional<platform::Status> size_refusal(const listed_entry& entry, const wanted_entries& wanted) {
    if (!entry.size) return platform::Status::unsupported("the archive does not give the entry's size");
    if (*entry.size > wanted.largest) return wanted.too_large;
    return std::nullopt;
}

platform::Status open_reader(int fd, archive_handle& reader) {
    reader.reset(lib().archive_read_new());
    if (!reader) return platform::Status::failure(ENOMEM, "no memory to read the archive");
    lib().archive_read_support_format_zip(reader.get());
    lib().archive_read_support_format_7zip(reader.get());
    // Successive readers share one descriptor and its offset, so each must start by going back to
    // the first byte.
    if (platform::Status back = platform::rewind(fd); !back) return back;
    if (lib().archive_read_open_fd(reader.get(), fd, 1 << 16) != ARCHIVE_OK) return archive_failure(reader.get());
    return platform::Status::success();
}

}  // namespace archives
