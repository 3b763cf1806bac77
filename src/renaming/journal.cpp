/*
 * Turns a list of moves into one text on disk and back again. Writing joins the fixed first line
 * and the NUL-ended paths and replaces the old journal by way of a temporary file; reading checks
 * that first line, then cuts the rest at its NULs. Both sides share the header constant and the
 * path, so a change of form must be made in both. The status must be looked at before the moves,
 * since an empty list comes with success and with failure.
 */
#include "renaming/journal.h"

#include <cerrno>

#include "platform/atomic_file.h"
#include "platform/file_moves.h"
#include "platform/path.h"
#include "platform/regular_file.h"
#include "platform/temporary_file.h"

namespace renaming {
namespace {

// The journal's first line, which tells its form; then each move's two paths, each ended by a
// NUL (paths may hold any other byte).
constexpr std::string_view journal_header = "yakrotool renaming journal 2\n";

constexpr std::uint64_t largest_journal = std::uint64_t{64} << 20;

platform::Status not_a_journal(std::string why) {
    return platform::Status::corrupt("not a journal of this program's renamings: " + std::move(why) +
                                     "; left as it is, and nothing renamed");
}

// A path a journal may hold: relative, no NUL, no empty part.
bool relative_path(std::string_view path) { return !path.empty() && !path.starts_with('/'); }

}  // namespace

std::string journal_path(const std::string& directory) { return platform::join_path(directory, ".yakrotool-renaming"); }

platform::Status write_journal(const std::string& directory, const std::vector<journal_move>& moves) {
    std::string text(journal_header);
    for (const journal_move& move : moves) {
        text += move.from;
        text += '\0';
        text += move.to;
        text += '\0';
    }
    const std::string path = journal_path(directory);
    platform::temporary_file file(path);
    file.write(text);
    // A text that could not be finished returns here, before the old journal is replaced.
    if (platform::Status finished = file.finish(); !finished) return finished;
    return file.move_into_place(true);
}

platform::Status remove_journal(const std::string& directory) {
    const platform::Status removed = platform::remove_file(journal_path(directory));
    // No journal to remove counts as success, so the call can be repeated.
    return removed.is_not_found() ? platform::Status::success() : removed;
}

journal_moves read_journal(const std::string& directory) {
    journal_moves read;
    const std::string path = journal_path(directory);
    const platform::regular_file file = platform::open_regular_file(path, platform::follow_links::no);
    if (!file.status) {
        // A missing journal (ENOENT) passes both tests and sets no failure: there is simply
        // nothing to finish.
        if (file.status.error() == ELOOP || file.status.error() == EISDIR || file.status.is_invalid())
            read.status = not_a_journal("it is a link, or no file");
        else if (file.status.error() != ENOENT)
            read.status = file.status;
        return read;
    }
    std::string text;
    read.status = platform::read_whole_file(file, text, largest_journal, "larger than any journal of a renaming");
    if (!read.status) return read;
    if (!text.starts_with(journal_header)) {
        read.status = not_a_journal("its first line is not this program's");
        return read;
    }
    std::size_t at = journal_header.size();
    while (at < text.size()) {
        const auto from_end = text.find('\0', at);
        const auto to_end = from_end == std::string::npos ? std::string::npos : text.find('\0', from_end + 1);
        if (to_end == std::string::npos) {
            read.status = not_a_journal("it ends inside a move");
            read.moves.clear();
            return read;
        }
        // With the header's 29 bytes before it, "a.sfc", NUL, "b.sfc", NUL gives at 29, from_end
        // 34 and to_end 40: five bytes from 29, five from 35, and the next move would start at 41.
        journal_move move{text.substr(at, from_end - at), text.substr(from_end + 1, to_end - from_end - 1)};
        if (!relative_path(move.from) || !relative_path(move.to)) {
            read.status = not_a_journal("it names a file by an absolute path");
            // One bad move drops those read before it too, so that no part of a journal is acted
            // on.
            read.moves.clear();
            return read;
        }
        read.moves.push_back(std::move(move));
        at = to_end + 1;
    }
    return read;
}

}  // namespace renaming
