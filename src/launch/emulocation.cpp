#include "launch/emulocation.h"

#include <algorithm>

#include "platform/dirsearch.h"
#include "platform/path.h"

namespace loadermod {
namespace {

std::string uppercase(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; });
    return s;
}

}  // namespace

bool checkemudir(const std::string& dir) {
    return !platform::dirsearch(dir, platform::searchfor::filesanddirectories).empty();
}

bool checkemuexe(const std::string& dir) {
    return uppercase(platform::dirsearch(platform::joinpath(dir, "yakro.exe"), platform::searchfor::files)) == "YAKRO.EXE";
}

std::string emulatorprogram(const std::string& dir) {
    if (!checkemuexe(dir)) return {};
    return platform::joinpath(dir, platform::dirsearch(platform::joinpath(dir, "yakro.exe"), platform::searchfor::files));
}

}  // namespace loadermod
