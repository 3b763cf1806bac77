#include "platform/status.h"

#include <cerrno>
#include <cstring>
#include <new>
#include <system_error>

namespace platform {

Status Status::from_errno() { return from_errno(errno); }

Status Status::from_errno(int code) { return {code, std::strerror(code)}; }

Status Status::from_exception(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::bad_alloc&) {
        return from_errno(ENOMEM);
    } catch (const std::system_error& failed) {
        return failure(failed.code().value() != 0 ? failed.code().value() : EIO, failed.code().message());
    } catch (const std::exception& failed) {
        return failure(EIO, failed.what());
    } catch (...) {
        return failure(EIO, "An unexpected failure");
    }
}

}  // namespace platform
