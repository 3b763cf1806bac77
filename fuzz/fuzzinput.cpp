/*
 * Hands out file paths inside one temporary directory named by the process id, made at the first
 * request and removed with its contents at normal exit.
 */
#include "fuzzinput.h"

#include <unistd.h>

#include <filesystem>

namespace {

struct scratchdirectory {
    std::filesystem::path path = std::filesystem::temp_directory_path() / ("yakrofuzz-" + std::to_string(::getpid()));
    scratchdirectory() { std::filesystem::create_directories(path); }
    ~scratchdirectory() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

}  // namespace

std::string scratchfile(const char* name) {
    static scratchdirectory directory;
    return (directory.path / name).string();
}
