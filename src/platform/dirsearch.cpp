/*
 * Turns a path's last component into the name stored on disk, while the part before it is taken
 * exactly as written. dirsearch splits the path at its last separator and takes one of three ways:
 * a trailing separator or a wildcard leads to a scan by firstentry, a literal name to findentry.
 * Both confirm a candidate by a stat in counts, so an entry of the wrong kind is skipped and the
 * search goes on.
 */
#include "platform/dirsearch.h"

#include <dirent.h>
#include <sys/stat.h>

#include <string_view>

#include "platform/caselessindex.h"
#include "platform/filepattern.h"
#include "platform/ownedhandle.h"
#include "platform/path.h"

namespace platform {
namespace {

// stat follows links, so a link counts as its target does and a dangling one not at all; devices,
// sockets and FIFOs never count.
bool counts(const std::string& fullpath, searchfor what) {
    struct stat info{};
    if (::stat(fullpath.c_str(), &info) != 0) return false;
    if (S_ISREG(info.st_mode)) return true;
    return what == searchfor::filesanddirectories && S_ISDIR(info.st_mode);
}

bool haswildcard(std::string_view s) { return s.find_first_of("*?") != std::string_view::npos; }

template <typename Accept>
std::string firstentry(const std::string& directory, searchfor what, Accept accept) {
    const directory_stream dir(::opendir(directory.c_str()));
    if (!dir) return {};
    // Entries come in readdir's order, unsorted, so which of several matches wins is up to the
    // file system. The name is tested first to spare the stat.
    while (const dirent* entry = ::readdir(dir.get())) {
        if (accept(std::string_view(entry->d_name)) && counts(joinpath(directory, entry->d_name), what)) return entry->d_name;
    }
    return {};
}

}  // namespace

bool isexistingdirectory(const std::string& path) {
    struct stat info{};
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool isexistingfile(const std::string& path) {
    struct stat info{};
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

std::string dirsearch(const std::string& path, searchfor what) {
    if (path.empty()) return {};
    const auto slash = path.find_last_of(separator);
    // "roms/a.zip" searches "roms", "/a.zip" searches "/", and "a.zip" searches ".".
    const std::string directory = slash == std::string::npos ? "." : slash == 0 ? std::string(1, separator) : path.substr(0, slash);
    const std::string last = slash == std::string::npos ? path : path.substr(slash + 1);

    if (last.empty()) {
        if (!isexistingdirectory(directory)) return {};
        if (what == searchfor::filesanddirectories) return ".";
        return firstentry(directory, what, [](std::string_view name) { return name.front() != '.'; });
    }
    if (haswildcard(last)) {
        return firstentry(directory, what, [&](std::string_view name) {
            return name.front() != '.' && matchespiece(name, last);
        });
    }
    caselessindex names;
    return findentry(directory, last, what, names);
}

std::string findentry(const std::string& directory, const std::string& name, searchfor what, caselessindex& names) {
    if (name.empty()) return {};
    if (counts(joinpath(directory, name), what)) return name;
    // Reached only when the exact spelling is absent or of the wrong kind, so with both "A.zip"
    // and "a.zip" stored, the one asked for wins.
    for (const std::string& stored : names.matches(directory, name))
        if (counts(joinpath(directory, stored), what)) return stored;
    return {};
}

}  // namespace platform
