#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/owned_handle.h"
#include "platform/signal_cleanup.h"
#include "platform/status.h"

namespace platform {

// A file written under a temporary name beside the file it is to become, ".NAME.PID-N.tmp", so
// that a crash at any point leaves no partial file under the target's name: until it is moved
// into place it is removed when dropped or when a fatal signal ends the process, and a later
// run removes those of processes that were killed outright.
class temporary_file {
   public:
    // Created exclusively, with the permission bits mode (less the umask's).
    explicit temporary_file(const std::string& target, unsigned mode = 0666);
    ~temporary_file();
    temporary_file(const temporary_file&) = delete;
    temporary_file& operator=(const temporary_file&) = delete;

    // The first failure so far: a write after it does nothing.
    const Status& status() const { return status_; }
    const std::string& path() const { return path_; }
    int fd() const { return fd_.get(); }

    // Gives the file the owner and group where the process may (only a privileged one can give a
    // file away: another keeps it as its own), and the permission bits mode.
    Status give_owner_and_mode(std::uint32_t owner, std::uint32_t group, unsigned mode);
    void write(std::string_view piece);
    // Syncs and closes the file: what it holds is on the disk and nothing more can be written.
    Status finish();
    // Gives the finished file the target's name, over a file there when replace, else failing
    // (EEXIST) where the name is taken; the directory is synced so that the name lasts too.
    Status move_into_place(bool replace);

   private:
    void remove();

    std::string target_, path_;
    bool made_ = false;                      // while the file exists under its temporary name
    std::optional<signal_cleanup> cleanup_;  // as long too, where a place was free
    file_descriptor fd_;
    Status status_;
};

// Removes the temporary files of target that processes which no longer run left behind; a
// running process's file, or one whose process cannot be told, stays.
void remove_abandoned_temporaries(const std::string& target);

// Writes all of content to fd, going on after a write that was interrupted or short.
Status write_all(int fd, std::string_view content);

// Syncs the directory that holds path, so that a name made or removed in it lasts a power cut.
Status sync_directory_of(const std::string& path);

}  // namespace platform
