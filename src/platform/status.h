#pragma once

#include <cerrno>
#include <exception>
#include <string>

namespace platform {

// The outcome of an operation: success, or a failure of one kind with a reason a person can
// read. The system's error number stays with it where there is one, since messages show it;
// code asks the kind, never the number.
class [[nodiscard]] Status {
   public:
    enum class kind {
        ok,
        io,           // the system could not do it
        not_found,    // no such file
        denied,       // no right to do it
        invalid,      // asked for something that cannot be (a device for a file, a bad name)
        corrupt,      // the data is damaged or not what it claims to be
        unsupported,  // well-formed, but of a kind not handled
        too_large,    // larger than anything of its kind is
    };

    Status() = default;

    bool ok() const { return kind_ == kind::ok; }
    explicit operator bool() const { return ok(); }
    bool is_not_found() const { return kind_ == kind::not_found; }
    bool is_denied() const { return kind_ == kind::denied; }
    bool is_invalid() const { return kind_ == kind::invalid; }
    bool is_corrupt() const { return kind_ == kind::corrupt; }
    bool is_unsupported() const { return kind_ == kind::unsupported; }
    bool is_too_large() const { return kind_ == kind::too_large; }

    // The system's error number (EIO where the failure has none of its own); 0 for success.
    int error() const { return error_; }
    const std::string& reason() const { return reason_; }
    // Where in its input the failure lies (a line of a text, say), or empty.
    const std::string& place() const { return place_; }
    // The same failure told in other words.
    Status with_reason(std::string why) const { return {kind_, error_, std::move(why)}; }
    // The same failure found at place.
    Status at(std::string place) const {
        Status placed = *this;
        placed.place_ = std::move(place);
        return placed;
    }

    static Status success() { return {}; }
    // The current errno, or code, with the system's message for it; its kind follows the number.
    static Status from_errno();
    static Status from_errno(int code);
    // A system error in words of its own.
    static Status failure(int code, std::string why) { return {kind_of(code), code, std::move(why)}; }
    static Status not_found(std::string why) { return {kind::not_found, ENOENT, std::move(why)}; }
    static Status invalid(std::string why) { return {kind::invalid, EINVAL, std::move(why)}; }
    static Status corrupt(std::string why) { return {kind::corrupt, EINVAL, std::move(why)}; }
    static Status unsupported(std::string why) { return {kind::unsupported, EINVAL, std::move(why)}; }
    static Status too_large(std::string why) { return {kind::too_large, EFBIG, std::move(why)}; }
    // What an exception says: running out of memory and the system's errors with their numbers,
    // anything else as an input/output error with its own words.
    static Status from_exception(const std::exception_ptr& error);
    // A device, FIFO, socket or dangling link where a regular file is wanted.
    static Status not_a_regular_file() { return invalid("Not a regular file"); }

   private:
    Status(kind what, int code, std::string why) : kind_(what), error_(code), reason_(std::move(why)) {}
    static kind kind_of(int code);

    kind kind_ = kind::ok;
    int error_ = 0;
    std::string reason_;
    std::string place_;
};

}  // namespace platform
