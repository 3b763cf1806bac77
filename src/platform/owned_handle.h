#pragma once

#include <dirent.h>
#include <unistd.h>

#include <utility>

namespace platform {

// The one owner of an open file descriptor or directory stream: closes it when it goes out of
// scope, unless it was released to be closed (and checked) by hand.
template <typename Handle, Handle Empty, int (*Close)(Handle)>
class owned_handle {
   public:
    explicit owned_handle(Handle handle = Empty) : handle_(handle) {}
    ~owned_handle() { reset(); }
    owned_handle(const owned_handle&) = delete;
    owned_handle& operator=(const owned_handle&) = delete;
    owned_handle(owned_handle&& other) noexcept : handle_(other.release()) {}
    owned_handle& operator=(owned_handle&& other) noexcept {
        if (this != &other) reset(other.release());
        return *this;
    }

    Handle get() const { return handle_; }
    explicit operator bool() const { return handle_ != Empty; }
    Handle release() { return std::exchange(handle_, Empty); }
    void reset(Handle handle = Empty) {
        if (handle_ != Empty) Close(handle_);
        handle_ = handle;
    }

   private:
    Handle handle_;
};

using file_descriptor = owned_handle<int, -1, ::close>;
using directory_stream = owned_handle<DIR*, nullptr, ::closedir>;

}  // namespace platform
