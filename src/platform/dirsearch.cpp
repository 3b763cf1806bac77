#include "platform/dirsearch.h"

#include <dirent.h>
#include <sys/stat.h>

#include <string_view>

#include "platform/caselessindex.h"
#include "platform/filepattern.h"
#include "platform/path.h"

namespace platform {
namespace {

bool counts(const std::string& fullpath, searchfor what) {
    struct stat info{};
    if (::stat(fullpath.c_str(), &info) != 0) return false;
    if (S_ISREG(info.st_mode)) return true;
    return what == searchfor::filesanddirectories && S_ISDIR(info.st_mode);
}

bool haswildcard(std::string_view s) { return s.find_first_of("*?") != std::string_view::npos; }

class directoryreader {
public:
    explicit directoryreader(const std::string& path) : dir_(::opendir(path.c_str())) {}
    ~directoryreader() { if (dir_) ::closedir(dir_); }
    directoryreader(const directoryreader&) = delete;
    directoryreader& operator=(const directoryreader&) = delete;
    const char* next() {
        if (!dir_) return nullptr;
        const dirent* entry = ::readdir(dir_);
        return entry ? entry->d_name : nullptr;
    }
private:
    DIR* dir_;
};

template <typename Accept>
std::string firstentry(const std::string& directory, searchfor what, Accept accept) {
    directoryreader reader(directory);
    while (const char* name = reader.next()) {
        if (accept(std::string_view(name)) && counts(joinpath(directory, name), what)) return name;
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
    return findentry(directory, last, what);
}

std::string findentry(const std::string& directory, const std::string& name, searchfor what) {
    if (name.empty()) return {};
    if (counts(joinpath(directory, name), what)) return name;
    // The details panel asks this of the games directory at every click.
    static caselessindex index;
    for (const std::string& stored : index.matches(directory, name))
        if (counts(joinpath(directory, stored), what)) return stored;
    return {};
}

}  // namespace platform
