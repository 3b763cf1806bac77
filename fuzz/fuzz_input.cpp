/*
 * Hands out paths in one temporary directory per process, named by process id, made on the first
 * request and removed with its contents when static objects are destroyed.
 */
#include "fuzz_input.h"

#include <unistd.h>

#include <filesystem>

namespace {

struct scratch_directory {
    std::filesystem::path path = std::filesystem::temp_directory_path() / ("yakrofuzz-" + std::to_string(::getpid()));
    scratch_directory() { std::filesystem::create_directories(path); }
    ~scratch_directory() {
        // Taking an error code keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

}  // namespace

std::string scratch_file(const char* name) {
    static scratch_directory directory;
    return (directory.path / name).string();
}
