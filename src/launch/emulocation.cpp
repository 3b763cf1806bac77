/*
 * Finds the emulator by searching its directory and comparing the name that comes back.
 * checkemuexe and emulatorprogram use the same search and comparison, so a yes from the first
 * means a path from the second while the directory stays the same.
 */
#include "launch/emulocation.h"

#include "platform/dirsearch.h"
#include "platform/path.h"
#include "platform/textcase.h"

namespace loadermod {
namespace {

std::string storedemulatorname(const std::string& dir) {
    return platform::dirsearch(platform::joinpath(dir, "yakro.exe"), platform::searchfor::files);
}

}  // namespace

bool checkemudir(const std::string& dir) {
    return !platform::dirsearch(dir, platform::searchfor::filesanddirectories).empty();
}

bool checkemuexe(const std::string& dir) {
    return platform::samecaseless(storedemulatorname(dir), "YAKRO.EXE");
}

std::string emulatorprogram(const std::string& dir) {
    const std::string stored = storedemulatorname(dir);
    // The path uses the name as found, not "yakro.exe". An empty search result fails the
    // comparison and gives an empty path.
    return platform::samecaseless(stored, "YAKRO.EXE") ? platform::joinpath(dir, stored) : std::string();
}

}  // namespace loadermod
