/*
 * Turns errno values and caught exceptions into failed Status values. Each path ends in failure(),
 * which takes the kind from the number through kind_of(), so a number without a case there, such
 * as ENOSPC, becomes io.
 */
#include "platform/status.h"

#include <cerrno>
#include <cstring>
#include <new>
#include <system_error>

namespace platform {

Status::kind Status::kind_of(int code) {
    switch (code) {
        case ENOENT:
            return kind::not_found;
        case EACCES:
        case EPERM:
            return kind::denied;
        case EINVAL:
            return kind::invalid;
        case ENOEXEC:
            return kind::unsupported;
        case EFBIG:
            return kind::too_large;
        default:
            return kind::io;
    }
}

Status Status::from_errno() { return from_errno(errno); }

Status Status::from_errno(int code) { return failure(code, std::strerror(code)); }

Status Status::from_exception(const std::exception_ptr& error) {
    try {
        // error must hold an exception; rethrowing a null one is undefined.
        std::rethrow_exception(error);
    } catch (const std::bad_alloc&) {
        return from_errno(ENOMEM);
    } catch (const std::system_error& failed) {
        // A zero value becomes EIO, as error() gives 0 for success.
        return failure(failed.code().value() != 0 ? failed.code().value() : EIO, failed.code().message());
    } catch (const std::exception& failed) {
        return failure(EIO, failed.what());
    } catch (...) {
        return failure(EIO, "An unexpected failure");
    }
}

}  // namespace platform
