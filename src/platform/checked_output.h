#pragma once

#include <array>
#include <streambuf>

namespace platform {

// An output stream buffer over a file descriptor that keeps the first write failure, so that a
// program can tell at its end whether everything it wrote arrived (a full disk, a closed
// descriptor). Given -1 it stands for a descriptor that was closed: every write fails as EBADF.
// When the buffer fills, only its whole lines are written, so that another writer to the same
// file (standard error sent there too) never lands inside a line; a flush writes everything.
class checked_output : public std::streambuf {
   public:
    explicit checked_output(int fd) : fd_(fd) { setp(buffer_.data(), buffer_.data() + buffer_.size()); }
    checked_output(const checked_output&) = delete;
    checked_output& operator=(const checked_output&) = delete;

    // The errno of the first write that failed, or 0.
    int error() const { return error_; }

   protected:
    int_type overflow(int_type c) override;
    int sync() override;

   private:
    // Writes the buffer up to end, and keeps what follows at its start.
    bool write_buffer(const char* end);

    int fd_;
    int error_ = 0;
    std::array<char, 65536> buffer_{};
};

// Opens /dev/null on each of the descriptors 0 to 2 that is closed, so that no file opened later
// takes its place, and says whether standard output was closed.
bool occupy_standard_descriptors();

}  // namespace platform
