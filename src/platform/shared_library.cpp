/*
 * Loads a library with all its symbols resolved at once and looks up functions in it by name,
 * keeping the first failure as the status.
 */
#include "platform/shared_library.h"

#include <dlfcn.h>

#include <cerrno>

namespace platform {

shared_library::shared_library(const char* soname) : soname_(soname), handle_(::dlopen(soname, RTLD_NOW | RTLD_LOCAL)) {
    if (handle_) return;
    const char* reason = ::dlerror();
    status_ = Status::not_found(reason ? reason : std::string(soname) + " cannot be loaded");
}

void* shared_library::symbol(const char* name) {
    if (!handle_) return nullptr;
    void* found = ::dlsym(handle_, name);
    // A later missing name does not replace an earlier reason.
    if (!found && status_) status_ = Status::unsupported(std::string(soname_) + " has no " + name);
    return found;
}

}  // namespace platform
