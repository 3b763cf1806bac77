#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/status.h"

namespace platform {

// No settings file is larger: a larger one is refused unread, so that a huge or sparse file
// cannot take the memory it claims.
inline constexpr std::uint64_t largest_profile = std::uint64_t{64} << 20;

// The blanks that a settings file's names and values lose at either end.
bool is_profile_blank(char c);

// One settings file held in memory: read and parsed once, then asked and changed any number of
// times, and written back with one atomic replace, so that reads and saves cost time linear in
// the file and a save interrupted at any moment leaves the old file or the new one.
//
// The file's form: "[section]" lines, "key=value" lines, CR LF line ends, bytes as written.
// Section and key names match without regard to letter case and to blanks at either end; the
// first of duplicate sections or keys wins, and a section ends at the next section line.
class profile_document {
   public:
    // Reads file. A missing file is an empty document; any other failure is kept in status()
    // and leaves the document empty.
    explicit profile_document(const std::string& file);

    // The outcome of the read: success also for a missing file.
    const Status& status() const { return status_; }

    // The key's value, blanks at either end removed, or none when the section or key is missing.
    std::optional<std::string> value(std::string_view section, std::string_view key) const;

    // Stores value under key in memory, creating the section and the key where they are missing.
    // Everything else is kept byte for byte, but a last line without a line end gets CR LF; an
    // existing key keeps its spelling; a new key follows the last key of its section; a new
    // section goes at the end. A section, key or value holding CR or LF is refused and changes
    // nothing, so that no value can add lines.
    Status write(std::string_view section, std::string_view key, std::string_view value);

    // Replaces file with the document, atomically.
    Status save(const std::string& file) const;

    const std::string& content() const { return content_; }

   private:
    enum class line_kind { section, key };
    // A section or key line; other lines (blank, comments, text) are not kept.
    struct line {
        std::size_t start;
        std::size_t length;      // without the line end
        std::size_t end_length;  // 2 for CR LF, 1 for CR or LF, 0 at the very end
        line_kind kind;
    };
    struct place {
        std::optional<std::size_t> header;  // indexes into lines_
        std::optional<std::size_t> last_key;
        std::optional<std::size_t> key;
    };

    void index_lines();
    std::string_view text_of(const line& l) const { return std::string_view(content_).substr(l.start, l.length); }
    place locate(std::string_view section, std::string_view key) const;
    void end_last_line();
    void insert_line(std::size_t at, std::size_t before_line, std::string_view text, line_kind kind);

    std::string content_;
    std::vector<line> lines_;
    Status status_;
};

}  // namespace platform
