#pragma once

#include <cerrno>
#include <exception>
#include <string>

namespace platform {

// The outcome of an operation on the file system or the process table: either success, or the
// system's error number with a reason a person can read.
struct Status {
    int error = 0;
    std::string reason;

    bool ok() const { return error == 0 && reason.empty(); }
    explicit operator bool() const { return ok(); }

    static Status success() { return {}; }
    // The current errno with the system's message for it.
    static Status from_errno();
    static Status from_errno(int code);
    static Status failure(int code, std::string why) { return {code, std::move(why)}; }
    // What an exception says: running out of memory and the system's errors with their numbers,
    // anything else as an input/output error with its own words.
    static Status from_exception(const std::exception_ptr& error);
    // A device, FIFO, socket or dangling link where a regular file is wanted.
    static Status not_a_regular_file() { return failure(EINVAL, "Not a regular file"); }
};

}  // namespace platform
