#include "archive/archive_entries.h"

#include <unistd.h>

#include <cerrno>

#include "platform/path.h"

namespace verify {

const archive_library& lib() { return load_archive_library().functions; }

platform::Status archive_failure(archive* reader) {
    const char* reason = lib().error_string(reader);
    return platform::Status::failure(lib().error_number(reader) ? lib().error_number(reader) : EIO,
                                     reason ? reason : "the archive is damaged");
}

listed_entry listed(archive_entry* entry, const text::file_pattern& pattern) {
    listed_entry read;
    read.name = lib().pathname(entry) ? lib().pathname(entry) : "";
    read.wanted = lib().filetype(entry) == AE_IFREG && pattern.matches(platform::split_path(read.name).name);
    if (lib().size_is_set(entry)) read.size = static_cast<std::uint64_t>(lib().size(entry));
    return read;
}

std::optional<platform::Status> size_refusal(const listed_entry& entry, const wanted_entries& wanted) {
    if (!entry.size) return platform::Status::unsupported("the archive does not give the entry's size");
    if (*entry.size > wanted.largest) return wanted.too_large;
    return std::nullopt;
}

platform::Status open_reader(int fd, archive_handle& reader) {
    reader.reset(lib().read_new());
    if (!reader) return platform::Status::failure(ENOMEM, "no memory to read the archive");
    lib().support_zip(reader.get());
    lib().support_7zip(reader.get());
    if (::lseek(fd, 0, SEEK_SET) != 0) return platform::Status::from_errno();
    if (lib().open_fd(reader.get(), fd, 1 << 16) != ARCHIVE_OK) return archive_failure(reader.get());
    return platform::Status::success();
}

}  // namespace verify
