/*
 * Answers where a path lies, partly from its text and partly from the file system. The textual
 * functions cut paths into parts at the slashes, then compare or rejoin them, so they hold only
 * for absolute paths without dot parts; absolute_normal and resolved_path produce that form.
 * lies_in shows the order: resolve first, then test the text.
 */
#include "platform/path_reach.h"

#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/path.h"

namespace platform {

namespace {

// The views point into the caller's characters, which must outlive them. Empty parts are dropped:
// "/a//b/" gives "a" and "b", and "/" gives none.
std::vector<std::string_view> parts_of(std::string_view path) {
    std::vector<std::string_view> parts;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        if (!part.empty()) parts.push_back(part);
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return parts;
}

// count must not exceed the number of parts; zero gives the root.
std::string joined(const std::vector<std::string_view>& parts, std::size_t count) {
    std::string path;
    for (std::size_t i = 0; i < count; ++i) (path += '/') += parts[i];
    return path.empty() ? "/" : path;
}

}  // namespace

std::string absolute_normal(std::string_view path) {
    std::string whole;
    if (!path.starts_with('/')) {
        char here[PATH_MAX];
        if (::getcwd(here, sizeof here)) whole = here;
        whole += '/';
    }
    whole += path;
    std::vector<std::string_view> kept;
    for (const std::string_view part : parts_of(whole)) {
        if (part == ".") continue;
        if (part == "..") {
            // At the root ".." has nothing to remove and is dropped, so "/a/../../b" gives "/b".
            if (!kept.empty()) kept.pop_back();
            continue;
        }
        kept.push_back(part);
    }
    return joined(kept, kept.size());
}

std::optional<std::string> real_directory(const std::string& folder) {
    char resolved[PATH_MAX];
    if (::realpath(folder.c_str(), resolved) == nullptr) return std::nullopt;
    return std::string(resolved);
}

std::optional<std::string> resolved_path(const std::string& path) {
    std::error_code error;
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(path, error);
    if (error) return std::nullopt;
    return without_trailing_separators(resolved.string());
}

bool lies_in(const std::string& path, const std::string& resolved_folder) {
    const std::optional<std::string> where = resolved_path(path);
    return where && (*where == resolved_folder || lies_below(*where, resolved_folder));
}

bool lies_below(std::string_view path, std::string_view root) {
    // The root already ends in a slash, so the test below would look for a second one.
    if (root == "/") return path.size() > 1 && path.starts_with('/');
    // The slash after root keeps "/games-old" from counting as below "/games"; the size test comes
    // first, so that the index is in range.
    return path.size() > root.size() + 1 && path.starts_with(root) && path[root.size()] == '/';
}

std::string relative_to(std::string_view root, std::string_view path) {
    const std::vector<std::string_view> from = parts_of(root), to = parts_of(path);
    std::size_t common = 0;
    while (common < from.size() && common < to.size() && from[common] == to[common]) ++common;
    std::string relative;
    // One step up for each part of root past the common ones: from "/a/b" to "/a/c/x" one part is
    // shared, giving "../c/x".
    for (std::size_t i = common; i < from.size(); ++i) relative += "../";
    for (std::size_t i = common; i < to.size(); ++i) (relative += to[i]) += (i + 1 < to.size() ? "/" : "");
    return relative.empty() ? "." : relative;
}

Status no_links_below(const std::string& root, const std::string& path) {
    const std::vector<std::string_view> root_parts = parts_of(root), parts = parts_of(path);
    // The check starts one part below root, so root itself may be a link: for root "/a" and path
    // "/a/b/c" it looks at "/a/b", then "/a/b/c".
    for (std::size_t count = root_parts.size() + 1; count <= parts.size(); ++count) {
        const std::string part = joined(parts, count);
        struct stat info {};
        if (::lstat(part.c_str(), &info) != 0) {
            if (errno == ENOENT) return Status::success();  // made as needed, below no link
            const Status failed = Status::from_errno();
            return failed.with_reason(part + ": " + failed.reason());
        }
        if (S_ISLNK(info.st_mode))
            return Status::invalid(part + " is a link: nothing is moved through it, nor into it");
        if (count < parts.size() && !S_ISDIR(info.st_mode)) return Status::invalid(part + " is no folder");
    }
    return Status::success();
}

}  // namespace platform
