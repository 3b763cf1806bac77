#include "renaming/image_move.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "archive/archive_limits.h"
#include "collection/companions.h"
#include "collection/dat_matching.h"
#include "digest/verify_file.h"
#include "platform/atomic_file.h"
#include "platform/dir_search.h"
#include "platform/file_moves.h"
#include "platform/owned_handle.h"
#include "platform/path.h"
#include "platform/regular_file.h"
#include "platform/temporary_file.h"
#include "rom/game_details.h"
#include "text/text_case.h"

namespace renaming {

namespace {

// A file that follows the image to its new name, as a message calls it.
struct follower {
    std::string from, to, what;
    bool is_save;
};

std::vector<follower> followers_of(const image_move& step) {
    std::vector<follower> followers;
    if (!step.save_from.empty())
        followers.push_back({step.save_from, step.save_to, "its saved game " + step.save_from, true});
    for (const auto& [from, to] : step.companions) followers.push_back({from, to, "its companion " + from, false});
    return followers;
}

// What moving the followers did: where one could not follow, those moved before it went back,
// but for those told as stranded.
struct followed {
    platform::Status status;
    bool save_stranded = false;
};

followed move_followers(const image_move& step, const file_mover& move, move_outcome& outcome) {
    const std::vector<follower> followers = followers_of(step);
    for (std::size_t i = 0; i < followers.size(); ++i) {
        const platform::Status moved = move(step.from_path(followers[i].from), step.to_path(followers[i].to));
        if (moved) continue;
        followed result{moved.with_reason(followers[i].what + " could not follow: " + moved.reason())};
        for (std::size_t back = i; back-- > 0;) {
            const follower& f = followers[back];
            if (const platform::Status returned = move(step.to_path(f.to), step.from_path(f.from)); !returned) {
                outcome.stranded.emplace_back(step.to_path(f.to),
                                              "could not go back to " + f.from + ": " + returned.reason());
                result.save_stranded = result.save_stranded || f.is_save;
            }
        }
        return result;
    }
    return {};
}

// The image stays under its new name when what could not go back needs it there: its saved game,
// or, where it has none, a companion.
bool image_stays_with_stranded(const image_move& step, const followed& result, const move_outcome& outcome) {
    return result.save_stranded || (step.save_from.empty() && !outcome.stranded.empty());
}

platform::Status stays_beside_stranded(const platform::Status& failure, const std::string& what,
                                       const std::string& name) {
    return failure.with_reason(failure.reason() + "; " + what + " stays as " + name + " beside what could not go back");
}

// The file an image without its header is written from, as it was when it was read.
struct read_file {
    platform::Status status;
    std::string bytes;
    platform::file_identity identity;
    unsigned mode = 0;
    std::uint32_t owner = 0, group = 0;
};

read_file read_headered(const std::string& path) {
    read_file file;
    const platform::regular_file opened = platform::open_regular_file(path);
    if (!opened.status) {
        file.status = opened.status;
    } else {
        constexpr std::uint64_t largest_file = archives::largest_image + digest::copier_header_size;
        file.status = platform::read_whole_file(opened, file.bytes, largest_file, archives::image_too_large());
        file.identity = opened.identity;
        file.mode = opened.mode & 0777;
        file.owner = opened.owner;
        file.group = opened.group;
    }
    if (file.status && file.bytes.size() < digest::copier_header_size)
        file.status = platform::Status::corrupt("it is shorter than a copier header");
    return file;
}

std::string_view image_of(const read_file& file) {
    return std::string_view(file.bytes).substr(digest::copier_header_size);
}

// Whether the file at path is still the one that was read: a file moved over it meanwhile (a
// backup restored) is another, and so is one written to since.
platform::Status unchanged_since_read(const std::string& path, const std::string& name, const read_file& read) {
    if (platform::identity_of(path) == read.identity) return platform::Status::success();
    return platform::Status::failure(EAGAIN, name + " changed after it was read: it is left as it is");
}

// The image of the file read, under a temporary name beside target: its old permission bits
// without setuid, setgid and sticky, its owner and group where the process may give them, synced,
// and checked against the list's SHA-1.
platform::Status write_image(platform::temporary_file& written, const read_file& read, const std::string& sha1) {
    // Only a privileged process may give a file away: another keeps the new file as its own.
    if (const platform::Status given = written.give_owner_and_mode(read.owner, read.group, read.mode); !given)
        return given;
    written.write(image_of(read));
    if (const platform::Status finished = written.finish(); !finished) return finished;
    if (digest::verify_file(written.path()).digests.sha1 != sha1)
        return platform::Status::corrupt("the image written without its header is not the list's");
    return platform::Status::success();
}

// The header removed where the file has the list's name already: the image replaces the file it
// was read from, as long as that is still there.
move_outcome remove_header_in_place(const image_move& step, const std::string& path, const read_file& read) {
    platform::temporary_file written(path);
    if (platform::Status made = write_image(written, read, *step.headerless_sha1); !made) return {made};
    if (platform::Status same = unchanged_since_read(path, step.from, read); !same) return {same};
    return {written.move_into_place(true)};
}

// The image written without its header under a temporary name, moved to the new name, followed
// by its saved game and companions, then the old file removed. Until the old file goes, a failure
// removes what was made unless a follower needs it; where an earlier run made the new file
// already, it is checked and kept.
move_outcome apply_header_removal(const image_move& step, const file_mover& move) {
    const std::string old_path = step.from_path(step.from), new_path = step.to_path(step.to);
    platform::remove_abandoned_temporaries(new_path);
    const read_file read = read_headered(old_path);
    if (!read.status) return {read.status};
    if (old_path == new_path) return remove_header_in_place(step, old_path, read);
    if (step.finishes) {
        std::string made;
        const platform::Status made_read =
            platform::read_whole_file(new_path, made, archives::largest_image, archives::image_too_large());
        if (!made_read || made != image_of(read))
            return {platform::Status::failure(EEXIST, "not renamed to " + step.to + ", which another file has")};
    } else {
        platform::temporary_file written(new_path);
        if (platform::Status made = write_image(written, read, *step.headerless_sha1); !made) return {made};
        if (platform::Status same = unchanged_since_read(old_path, step.from, read); !same) return {same};
        if (platform::Status placed = written.move_into_place(false); !placed) return {placed};
    }
    move_outcome outcome;
    const followed result = move_followers(step, move, outcome);
    if (!result.status) {
        outcome.status = result.status;
        if (!outcome.stranded.empty())
            outcome.status = stays_beside_stranded(result.status, "its image without the header", step.to);
        else if (!step.finishes)
            (void)platform::remove_file(new_path);
        return outcome;
    }
    if (platform::Status same = unchanged_since_read(old_path, step.from, read); !same)
        return {same.with_reason(same.reason() + "; its image without the header is " + step.to)};
    if (platform::Status removed = platform::remove_file(old_path); !removed)
        return {removed.with_reason("the image was written without its header as " + step.to + ", but " + step.from +
                                    " could not be removed: " + removed.reason())};
    return outcome;
}

}  // namespace

std::string image_move::from_path(const std::string& name) const { return platform::join_path(directory, name); }

std::string image_move::to_path(const std::string& name) const { return platform::join_path(target(), name); }

std::string headered_name(std::string_view listed) {
    const std::string_view base = collection::listed_base_name(listed);
    return std::string(collection::image_stem(base)) + ".smc";
}

move_plan plan_move(const std::string& path, std::string_view listed, platform::caseless_index& names,
                    const std::set<std::string>& taken, const std::optional<std::string>& headerless_sha1,
                    const std::string& target_directory) {
    image_move step;
    platform::path_parts parts = platform::split_path(path);
    step.directory = std::move(parts.directory);
    step.from = std::move(parts.name);
    step.to = collection::listed_base_name(listed);
    step.target_directory = target_directory;
    // A name holding a NUL would be cut short wherever it reaches the system.
    if (step.to.empty() || step.to == "." || step.to == ".." || step.to.find('\0') != std::string::npos)
        return {std::nullopt,
                "the list names no usable file name for " + step.from + " ('" + std::string(listed) + "')"};
    // The loader and the emulator would take the image for a game's saved game, and write over it.
    if (text::same_caseless(loadermod::saved_game_name(step.to), step.to))
        return {std::nullopt, "not renamed to " + step.to + ", which is a saved game's name"};
    step.headerless_sha1 = headerless_sha1;
    const bool moves = !target_directory.empty();
    const std::string new_path = step.to_path(step.to);
    step.finishes = (step.to != step.from || moves) && headerless_sha1 && platform::is_existing_file(new_path) &&
                    digest::verify_file(new_path).digests.sha1 == *headerless_sha1;
    const bool in_place = (step.to == step.from && !moves) || step.finishes;
    const auto occupied = [&](const std::string& target) {
        return platform::is_existing_file(target) || platform::is_existing_directory(target) || taken.count(target);
    };
    if (!in_place && occupied(new_path))
        return {std::nullopt, "not renamed to " + step.to + ", which another file has"};
    const std::string save_from =
        platform::find_entry(step.directory, loadermod::saved_game_name(step.from), platform::search_for::files, names);
    // A file moved under its own name keeps its saved game's name too, letter case and all.
    const std::string save_to =
        step.to == step.from && !save_from.empty() ? save_from : loadermod::saved_game_name(step.to);
    const std::string found_for_new =
        platform::is_existing_directory(step.target())
            ? platform::find_entry(step.target(), save_to, platform::search_for::files, names)
            : std::string();
    // A saved game that followed the image in a run that was cut off is the image's own.
    const bool followed_already = step.finishes && save_from.empty();
    const bool own_save = found_for_new == save_from && !moves;
    if (!found_for_new.empty() && !own_save && !followed_already)
        return {std::nullopt, "not renamed to " + step.to + ": its saved game would be " + found_for_new +
                                  ", which is another game's"};
    if (!save_from.empty() && (save_from != save_to || moves)) {
        if (taken.count(step.to_path(save_to)))
            return {std::nullopt, "not renamed to " + step.to + ", whose saved game another file is to get"};
        step.save_from = save_from;
        step.save_to = save_to;
    }
    for (auto& [from, to] : collection::companions_of(step.directory, step.from, step.to, names)) {
        if (from == to && !moves) continue;
        if (occupied(step.to_path(to)))
            return {std::nullopt, "not renamed to " + step.to + ": its companion " + from + " would take " + to +
                                      ", which another file has"};
        step.companions.emplace_back(std::move(from), std::move(to));
    }
    return {step, {}};
}

move_outcome apply_move(const image_move& step, const file_mover& move) {
    if (step.headerless_sha1) return apply_header_removal(step, move);
    if (const platform::Status moved = move(step.from_path(step.from), step.to_path(step.to)); !moved) return {moved};
    move_outcome outcome;
    const followed result = move_followers(step, move, outcome);
    outcome.status = result.status;
    if (result.status) return outcome;
    if (image_stays_with_stranded(step, result, outcome)) {
        outcome.status = stays_beside_stranded(result.status, "the image", step.to);
        return outcome;
    }
    if (const platform::Status back = move(step.to_path(step.to), step.from_path(step.from)); !back)
        outcome.stranded.emplace_back(step.to_path(step.to),
                                      "could not go back to " + step.from + ": " + back.reason());
    return outcome;
}

}  // namespace renaming
