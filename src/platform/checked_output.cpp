/*
 * Buffers output for a descriptor and remembers the first write error; a separate function fills
 * closed standard descriptors. Both overflow and sync empty the buffer through write_buffer, which
 * attempts no further write once an error is kept.
 */
#include "platform/checked_output.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <iterator>

namespace platform {

bool checked_output::write_buffer(const char* end) {
    const char* next = pbase();
    while (next < end && error_ == 0) {
        const ssize_t n = fd_ < 0 ? (errno = EBADF, -1) : ::write(fd_, next, static_cast<std::size_t>(end - next));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0)
            error_ = errno;
        else
            next += n;
    }
    // The unwritten tail moves to the front and pbump sets the write position behind it. After a
    // failure the part before end is dropped, so the buffer cannot stay full.
    const auto kept = std::copy(end, static_cast<const char*>(pptr()), buffer_.data());
    setp(buffer_.data(), buffer_.data() + buffer_.size());
    pbump(static_cast<int>(kept - buffer_.data()));
    return error_ == 0;
}

checked_output::int_type checked_output::overflow(int_type c) {
    // A line longer than the whole buffer cannot be kept whole.
    const char* last_line_end = std::find(std::make_reverse_iterator(static_cast<const char*>(pptr())),
                                          std::make_reverse_iterator(static_cast<const char*>(pbase())), '\n')
                                    .base();
    // With "ab\ncd" in the buffer, "ab\n" is written and "cd" kept. Without a newline the search
    // ends at pbase, and everything is written.
    if (!write_buffer(last_line_end == pbase() ? pptr() : last_line_end)) return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) sputc(traits_type::to_char_type(c));
    return traits_type::not_eof(c);
}

int checked_output::sync() { return write_buffer(pptr()) ? 0 : -1; }

bool occupy_standard_descriptors() {
    bool output_closed = false;
    // Going upwards matters: the lower descriptors are filled already, so open returns fd itself.
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        if (fd == STDOUT_FILENO) output_closed = true;
        // The lowest free descriptor is the one that was closed.
        ::open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
    }
    return output_closed;
}

}  // namespace platform
