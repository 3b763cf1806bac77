#pragma once

#include <string>
#include <vector>

#include "platform/owned_handle.h"
#include "platform/status.h"

namespace platform {

// Locks on folders for as long as a run writes in them (flock, which the kernel lets go when the
// process ends, however it ends): each folder a run was given exclusively, every folder above it
// shared, so that two runs on one folder, or on a folder and one inside it, never write at once.
// A folder another run holds is refused at once (EBUSY), never waited for.
class directory_locks {
   public:
    Status lock(const std::vector<std::string>& folders);

   private:
    std::vector<file_descriptor> held_;
};

}  // namespace platform
