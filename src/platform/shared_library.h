#pragma once

#include <string>

#include "platform/status.h"

namespace platform {

// A shared library opened by its soname when it is first needed rather than at start-up, and
// its functions looked up by name. It stays open for the rest of the process. The status is the
// reason, naming what, when the library or one of its functions is missing.
// A soname is a bare file name, never a path: the dynamic linker then looks in the system's
// library folders alone, for no program of this build carries a search path, so that no library
// in the folder a command runs in can take a system library's place.
class shared_library {
   public:
    explicit shared_library(const char* soname);

    template <typename Function>
    void look_up(const char* name, Function& function) {
        function = reinterpret_cast<Function>(symbol(name));
    }

    const Status& status() const { return status_; }

   private:
    void* symbol(const char* name);

    const char* soname_;
    void* handle_ = nullptr;
    Status status_;
};

// A library's functions, each looked up by look_up_all, or why they cannot be had: the reason
// begins with what cannot be done without them.
template <typename Functions>
struct loaded_library {
    Functions functions{};
    Status status;
};

template <typename Functions, typename LookUp>
loaded_library<Functions> load_library(const char* soname, const std::string& without_it, LookUp look_up_all) {
    shared_library library(soname);
    loaded_library<Functions> loaded;
    look_up_all(library, loaded.functions);
    if (!library.status()) loaded.status = library.status().with_reason(without_it + ": " + library.status().reason());
    return loaded;
}

}  // namespace platform
