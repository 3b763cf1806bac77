#include "platform/status.h"

#include <cerrno>
#include <cstring>

namespace platform {

Status Status::from_errno() { return from_errno(errno); }

Status Status::from_errno(int code) { return {code, std::strerror(code)}; }

}  // namespace platform
