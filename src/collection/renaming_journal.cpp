/*
 * Writes, reads back and removes the list of moves that one renaming makes. The text is a flat run
 * of NUL-ended paths taken in pairs, from and then to, without a header or a count. write_journal
 * lays the pairs down as image, save, companions, and read_journal gives them back in that order.
 */
#include "collection/renaming_journal.h"

#include <unistd.h>

#include <cerrno>

#include "platform/atomic_file.h"
#include "platform/path.h"

namespace collection {
namespace {

// Paths may hold any byte but NUL: each ends with one.
void add_move(std::string& text, const std::string& from, const std::string& to) {
    text += from;
    text += '\0';
    text += to;
    text += '\0';
}

constexpr std::uint64_t largest_journal = std::uint64_t{1} << 20;

}  // namespace

std::string journal_path(const std::string& directory) { return platform::join_path(directory, ".yakrotool-renaming"); }

bool needs_journal(const renaming& step) {
    // A step with headerless_sha1 set gets no journal, even with a save or companions.
    return !step.headerless_sha1 && (!step.save_from.empty() || !step.companions.empty());
}

platform::Status write_journal(const renaming& step) {
    std::string text;
    add_move(text, step.from_path(step.from), step.to_path(step.to));
    if (!step.save_from.empty()) add_move(text, step.from_path(step.save_from), step.to_path(step.save_to));
    for (const auto& [from, to] : step.companions) add_move(text, step.from_path(from), step.to_path(to));
    return platform::replace_file(journal_path(step.directory), text);
}

platform::Status remove_journal(const std::string& directory) {
    const std::string path = journal_path(directory);
    // A journal already gone counts as removed, so removing twice is no failure.
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) return platform::Status::from_errno();
    // Without the sync a crash could bring the removed journal back, and its finished moves with
    // it.
    return platform::sync_directory_of(path);
}

journal_moves read_journal(const std::string& directory) {
    journal_moves read;
    std::string text;
    const std::string path = journal_path(directory);
    read.status = platform::read_whole_file(path, text, largest_journal, "larger than any journal of a renaming");
    if (!read.status) {
        // No journal is a success with no moves.
        if (read.status.error() == ENOENT) read.status = platform::Status::success();
        return read;
    }
    std::size_t at = 0;
    while (at < text.size()) {
        const auto from_end = text.find('\0', at);
        // For "a\0b\0" from_end is 1 and to_end 3; at then becomes 4, the text's size, and the
        // loop ends.
        const auto to_end = from_end == std::string::npos ? std::string::npos : text.find('\0', from_end + 1);
        if (to_end == std::string::npos) {
            read.status = platform::Status::corrupt("not a journal of a renaming: it ends inside a move");
            // All or nothing: whole moves before the cut are dropped too.
            read.moves.clear();
            return read;
        }
        read.moves.emplace_back(text.substr(at, from_end - at), text.substr(from_end + 1, to_end - from_end - 1));
        at = to_end + 1;
    }
    return read;
}

}  // namespace collection
