#include "platform/status.h"

#include <cerrno>
#include <cstring>

namespace platform {

Status Status::fromerrno() { return fromerrno(errno); }

Status Status::fromerrno(int code) { return {code, std::strerror(code)}; }

}  // namespace platform
