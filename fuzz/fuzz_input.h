#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

// Cuts a fuzz input into parts at NUL bytes, the last part taking the rest.
class fuzz_input {
   public:
    fuzz_input(const std::uint8_t* data, std::size_t size) : rest_(reinterpret_cast<const char*>(data), size) {}
    std::string next() {
        const auto end = rest_.find('\0');
        std::string part(rest_.substr(0, end));
        rest_ = end == std::string_view::npos ? std::string_view() : rest_.substr(end + 1);
        return part;
    }
    std::string rest() const { return std::string(rest_); }

   private:
    std::string_view rest_;
};

// A file in the system's temporary directory for this process, removed at exit.
std::string scratch_file(const char* name);

#define FUZZ_CHECK(condition)                                                                   \
    do {                                                                                        \
        if (!(condition)) {                                                                     \
            std::fprintf(stderr, "check failed: %s (%s:%d)\n", #condition, __FILE__, __LINE__); \
            std::abort();                                                                       \
        }                                                                                       \
    } while (0)
