#include "launch/emulocation.h"


#include "platform/dirsearch.h"
#include "platform/path.h"
#include "platform/textcase.h"

namespace loadermod {
bool checkemudir(const std::string& dir) {
    return !platform::dirsearch(dir, platform::searchfor::filesanddirectories).empty();
}

bool checkemuexe(const std::string& dir) {
    const std::string found = platform::dirsearch(platform::joinpath(dir, "yakro.exe"), platform::searchfor::files);
    return platform::samecaseless(found, "YAKRO.EXE");
}

std::string emulatorprogram(const std::string& dir) {
    if (!checkemuexe(dir)) return {};
    return platform::joinpath(dir, platform::dirsearch(platform::joinpath(dir, "yakro.exe"), platform::searchfor::files));
}

}  // namespace loadermod
