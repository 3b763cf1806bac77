#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/owned_handle.h"
#include "platform/status.h"

namespace platform {

// What tells a file from another that took its name since it was opened: its device, inode,
// size and modification time.
struct file_identity {
    std::uint64_t device = 0, inode = 0, size = 0;
    std::int64_t modified_seconds = 0, modified_nanoseconds = 0;
    bool operator==(const file_identity&) const = default;
};

// The identity of the file that path names now (a link followed), or nullopt where there is none.
std::optional<file_identity> identity_of(const std::string& path);

// Whether both paths name one file now (links followed): its device and inode.
bool same_file(const std::string& a, const std::string& b);

// What path names now, a link followed: nothing (a dangling link too), a regular file, a
// directory, or anything else (a device, FIFO or socket).
enum class file_kind { none, regular, directory, other };
file_kind kind_of(const std::string& path);

// A regular file opened for reading without waiting on it: the type is taken from the open
// descriptor, so that a FIFO or a device named like a file is refused ("Not a regular file", a
// directory as EISDIR) and never blocks the caller.
struct regular_file {
    file_descriptor fd;
    Status status;
    std::uint64_t size = 0;
    file_identity identity;
    unsigned mode = 0;  // the permission bits, setuid, setgid and sticky included
    std::uint32_t owner = 0, group = 0;
};

// Whether a link in the last part of the path is followed: a file that is one's own record (a
// journal) is never read through a link, which is refused as ELOOP.
enum class follow_links { yes, no };

regular_file open_regular_file(const std::string& path, follow_links follow = follow_links::yes);

// Reads length bytes of the open file from offset at into into, going on after a short read;
// whether all of them were there.
bool read_exactly_at(int fd, std::uint64_t at, unsigned char* into, std::size_t length);

// Sets the open file's offset back to its start.
Status rewind(int fd);

}  // namespace platform
