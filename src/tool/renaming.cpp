#include "tool/renaming.h"

#include <fcntl.h>

#include <cerrno>
#include <cstdio>

#include "platform/dir_search.h"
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
    return {step, {}};
}

platform::Status apply_renaming(const renaming& step) {
    if (const platform::Status moved = rename_without_replacing(step.directory, step.from, step.to); !moved)
        return moved;
    if (step.save_from.empty()) return platform::Status::success();
    const platform::Status saved = rename_without_replacing(step.directory, step.save_from, step.save_to);
    if (saved) return saved;
    const platform::Status back = rename_without_replacing(step.directory, step.to, step.from);
    if (!back)
        return saved.with_reason("its saved game " + step.save_from + " could not follow (" + saved.reason() +
                                 "), and the image could not get its old name back: " + back.reason() + "; it is " +
                                 step.to + " now");
    return saved.with_reason("its saved game " + step.save_from + " could not follow: " + saved.reason());
}

}  // namespace tool
