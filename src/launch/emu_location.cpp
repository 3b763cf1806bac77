#include "launch/emu_location.h"

#include "platform/dir_search.h"
#include "platform/path.h"
#include "platform/text_case.h"

namespace loadermod {
namespace {

std::string stored_emulator_name(const std::string& dir) {
    return platform::dir_search(platform::join_path(dir, "yakro.exe"), platform::search_for::files);
}

}  // namespace

bool checkemudir(const std::string& dir) {
    return !platform::dir_search(dir, platform::search_for::files_and_directories).empty();
}

bool checkemuexe(const std::string& dir) { return platform::same_caseless(stored_emulator_name(dir), "YAKRO.EXE"); }

std::string emulator_program(const std::string& dir) {
    const std::string stored = stored_emulator_name(dir);
    return platform::same_caseless(stored, "YAKRO.EXE") ? platform::join_path(dir, stored) : std::string();
}

}  // namespace loadermod
