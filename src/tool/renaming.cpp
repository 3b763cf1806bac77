#include "tool/renaming.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "archive/archive_limits.h"
#include "digest/verify_file.h"
#include "platform/atomic_file.h"
#include "platform/dir_search.h"
#include "platform/owned_handle.h"
#include "platform/path.h"
#include "rom/game_details.h"
#include "text/text_case.h"

namespace tool {
namespace {

platform::Status rename_without_replacing(const std::string& directory, const std::string& from,
                                          const std::string& to) {
    const std::string old_path = platform::join_path(directory, from), new_path = platform::join_path(directory, to);
    if (::renameat2(AT_FDCWD, old_path.c_str(), AT_FDCWD, new_path.c_str(), RENAME_NOREPLACE) != 0)
        return platform::Status::from_errno();
    return platform::Status::success();
}

// The name without its extension, and the extension with its dot.
std::pair<std::string_view, std::string_view> stem_and_extension(std::string_view name) {
    const auto dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0) return {name, {}};
    return {name.substr(0, dot), name.substr(dot)};
}

// Whether what follows an image's stem in a name makes it a companion: .msu, .ips, .bps, or -N.pcm.
bool companion_suffix(std::string_view suffix) {
    if (text::same_caseless(suffix, ".msu") || text::same_caseless(suffix, ".ips") ||
        text::same_caseless(suffix, ".bps"))
        return true;
    if (suffix.size() < 6 || suffix[0] != '-' || !text::same_caseless(suffix.substr(suffix.size() - 4), ".pcm"))
        return false;
    const std::string_view number = suffix.substr(1, suffix.size() - 5);
    return std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The companions of the image from in directory, each with the name it takes beside to; the
// directory's names are looked up in names, which keeps them between the images of a folder.
std::vector<std::pair<std::string, std::string>> companions_of(const std::string& directory, const std::string& from,
                                                               const std::string& to, platform::caseless_index& names) {
    const std::string_view stem_from = stem_and_extension(from).first, stem_to = stem_and_extension(to).first;
    std::vector<std::pair<std::string, std::string>> companions;
    for (const std::string& name : names.starting_with(directory, stem_from)) {
        const std::string_view suffix = std::string_view(name).substr(stem_from.size());
        if (companion_suffix(suffix) && platform::is_existing_file(platform::join_path(directory, name)))
            companions.emplace_back(name, std::string(stem_to) + std::string(suffix));
    }
    return companions;
}

// A file that follows the image to its new name, as a message calls it.
struct follower {
    std::string from, to, what;
};

// Moves the image's saved game, then its companions, none over a file; when one cannot follow,
// those moved get their old names back, and the reason names the one that could not.
platform::Status move_followers(const renaming& step) {
    std::vector<follower> followers;
    if (!step.save_from.empty())
        followers.push_back({step.save_from, step.save_to, "its saved game " + step.save_from});
    for (const auto& [from, to] : step.companions) followers.push_back({from, to, "its companion " + from});
    for (std::size_t i = 0; i < followers.size(); ++i) {
        const platform::Status moved = rename_without_replacing(step.directory, followers[i].from, followers[i].to);
        if (moved) continue;
        for (std::size_t back = i; back-- > 0;)
            rename_without_replacing(step.directory, followers[back].to, followers[back].from);
        return moved.with_reason(followers[i].what + " could not follow: " + moved.reason());
    }
    return platform::Status::success();
}

// Writes the image of the file at from without its copier header as the new file to, which must
// not exist; the new file is synced and its image's SHA-1 checked before it counts as written.
platform::Status write_without_header(const std::string& from, const std::string& to, const std::string& sha1) {
    std::string bytes;
    constexpr std::uint64_t largest_file = verify::largest_image + verify::copier_header_size;
    if (const platform::Status read = platform::read_whole_file(from, bytes, largest_file, verify::image_too_large());
        !read)
        return read;
    struct stat old_file {};
    if (::stat(from.c_str(), &old_file) != 0) return platform::Status::from_errno();
    const platform::file_descriptor fd(
        ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, old_file.st_mode & 07777));
    if (!fd) return platform::Status::from_errno();
    const std::string_view image = std::string_view(bytes).substr(verify::copier_header_size);
    platform::Status written = platform::write_all(fd.get(), image);
    if (written && ::fsync(fd.get()) != 0) written = platform::Status::from_errno();
    if (written && verify::verify_file(to).digests.sha1 != sha1)
        written = platform::Status::corrupt("the image written without its header is not the list's");
    if (!written) ::unlink(to.c_str());
    return written;
}

// The image written without its header under the new name, then its saved game renamed, then the
// old file removed: until the old file goes, a failure removes what was made.
platform::Status apply_header_removal(const renaming& step) {
    const std::string old_path = platform::join_path(step.directory, step.from),
                      new_path = platform::join_path(step.directory, step.to);
    if (const platform::Status written = write_without_header(old_path, new_path, *step.headerless_sha1); !written)
        return written;
    if (const platform::Status followed = move_followers(step); !followed) {
        ::unlink(new_path.c_str());
        return followed;
    }
    if (::unlink(old_path.c_str()) != 0) {
        const platform::Status removed = platform::Status::from_errno();
        return removed.with_reason("the image was written without its header as " + step.to + ", but " + step.from +
                                   " could not be removed: " + removed.reason());
    }
    return platform::Status::success();
}

}  // namespace

std::string_view listed_base_name(std::string_view path) {
    const auto separator = path.find_last_of("/\\");
    return separator == std::string_view::npos ? path : path.substr(separator + 1);
}

planned_renaming plan_renaming(const std::string& path, std::string_view listed, platform::caseless_index& names,
                               const std::set<std::string>& taken) {
    renaming step;
    platform::path_parts parts = platform::split_path(path);
    step.directory = std::move(parts.directory);
    step.from = std::move(parts.name);
    step.to = listed_base_name(listed);
    // A name holding a NUL would be cut short wherever it reaches the system.
    if (step.to.empty() || step.to == "." || step.to == ".." || step.to.find('\0') != std::string::npos)
        return {std::nullopt,
                "the list names no usable file name for " + step.from + " ('" + std::string(listed) + "')"};
    // The loader and the emulator would take the image for a game's saved game, and write over it.
    if (text::same_caseless(loadermod::saved_game_name(step.to), step.to))
        return {std::nullopt, "not renamed to " + step.to + ", which is a saved game's name"};
    const std::string new_path = platform::join_path(step.directory, step.to);
    if (platform::is_existing_file(new_path) || platform::is_existing_directory(new_path) || taken.count(new_path))
        return {std::nullopt, "not renamed to " + step.to + ", which another file has"};
    const std::string save_from =
        platform::find_entry(step.directory, loadermod::saved_game_name(step.from), platform::search_for::files, names);
    const std::string save_to = loadermod::saved_game_name(step.to);
    const std::string found_for_new = platform::find_entry(step.directory, save_to, platform::search_for::files, names);
    if (!found_for_new.empty() && found_for_new != save_from)
        return {std::nullopt, "not renamed to " + step.to + ": its saved game would be " + found_for_new +
                                  ", which is another game's"};
    if (!save_from.empty() && save_from != save_to) {
        if (taken.count(platform::join_path(step.directory, save_to)))
            return {std::nullopt, "not renamed to " + step.to + ", whose saved game another file is to get"};
        step.save_from = save_from;
        step.save_to = save_to;
    }
    for (auto& [from, to] : companions_of(step.directory, step.from, step.to, names)) {
        const std::string target = platform::join_path(step.directory, to);
        if (from == to) continue;
        if (platform::is_existing_file(target) || platform::is_existing_directory(target) || taken.count(target))
            return {std::nullopt, "not renamed to " + step.to + ": its companion " + from + " would take " + to +
                                      ", which another file has"};
        step.companions.emplace_back(std::move(from), std::move(to));
    }
    return {step, {}};
}

platform::Status apply_renaming(const renaming& step) {
    if (step.headerless_sha1) return apply_header_removal(step);
    if (const platform::Status moved = rename_without_replacing(step.directory, step.from, step.to); !moved)
        return moved;
    const platform::Status followed = move_followers(step);
    if (followed) return followed;
    const platform::Status back = rename_without_replacing(step.directory, step.to, step.from);
    if (!back)
        return followed.with_reason(followed.reason() + ", and the image could not get its old name back: " +
                                    back.reason() + "; it is " + step.to + " now");
    return followed;
}

}  // namespace tool
