#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace platform {

// Installs handlers of SIGINT, SIGTERM and SIGHUP (where they are not ignored) that remove the
// temporary files registered below, then end the process as the signal would have, with the
// usual status: Ctrl+C during a long write leaves the old file whole and no temporary file.
void remove_temporaries_on_fatal_signals();

// Registers a temporary file for removal by those handlers for as long as it lives. A few at a
// time are kept; beyond them a file is left as before.
class signal_cleanup {
   public:
    // Creates the file at path exclusively with the permission bits mode and registers it, in one
    // step that a handler running on another thread never cuts in two, so that no thread makes a
    // file that the handlers would leave: its descriptor, or -1 with errno (EINTR once a handler
    // has begun).
    static int create(const std::string& path, unsigned mode, std::optional<signal_cleanup>& registration);

    explicit signal_cleanup(const std::string& path);
    ~signal_cleanup();
    signal_cleanup(const signal_cleanup&) = delete;
    signal_cleanup& operator=(const signal_cleanup&) = delete;

   private:
    std::size_t slot_;
};

}  // namespace platform
