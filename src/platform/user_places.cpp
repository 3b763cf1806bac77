/*
 * Reads the real user's home from the password database and tests folders with access, which
 * judges by the real user too.
 */
#include "platform/user_places.h"

#include <pwd.h>
#include <unistd.h>

namespace platform {

std::string account_home_directory() {
    const passwd* entry = ::getpwuid(::getuid());
    return entry && entry->pw_dir ? entry->pw_dir : "";
}

bool may_write_in(const std::string& directory) { return ::access(directory.c_str(), W_OK) == 0; }

}  // namespace platform
