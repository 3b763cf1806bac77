/*
 * Keeps a settings file as its raw bytes plus an index of where its section and key lines lie.
 * Loading fills both; lookups walk the index and read names and values out of the bytes. A write
 * edits the bytes in place and adjusts the index to match, so that further lookups and writes need
 * no new parse. Lines outside the index, such as comments, are never rewritten and only move along
 * with the bytes around them.
 */
#include "platform/profile_document.h"

#include <cerrno>

#include "platform/atomic_file.h"
#include "text/text_case.h"

namespace platform {
namespace {

std::string_view trim_blanks(std::string_view s) {
    while (!s.empty() && is_profile_blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && is_profile_blank(s.back())) s.remove_suffix(1);
    return s;
}

// The names asked for lose their blanks (spaces) at either end.
std::string_view trim_spaces(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

bool holds_line_break(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

// A section line's name: the text after "[" up to "]" (or the line's end), trimmed.
std::string_view section_name(std::string_view text) {
    // Dropping the first character relies on index_lines, which marks a line as a section only
    // when its trimmed text starts with "[".
    std::string_view name = trim_blanks(text).substr(1);
    const auto close = name.find(']');
    if (close != std::string_view::npos) name = name.substr(0, close);
    return trim_blanks(name);
}

std::string_view key_name(std::string_view text) { return trim_blanks(text.substr(0, text.find('='))); }

// Meant for key lines, which hold a "=". The first one splits the line, so "a=b=c" has the value
// "b=c".
std::string_view key_value(std::string_view text) { return text.substr(text.find('=') + 1); }

// The argument end is the index of the first CR or LF, or the content's size. For "a=1\r\n" it is
// 3 and the result is 2; a CR without an LF after it counts as a line end of its own.
std::size_t line_end_length(std::string_view content, std::size_t end) {
    if (end == content.size()) return 0;
    return content[end] == '\r' && end + 1 < content.size() && content[end + 1] == '\n' ? 2 : 1;
}

}  // namespace

bool is_profile_blank(char c) { return c == ' ' || c == '\t' || c == '\v'; }

profile_document::profile_document(const std::string& file) {
    status_ = read_whole_file(file, content_, largest_profile, "larger than 64 MiB, which no settings file is");
    if (!status_) {
        content_.clear();
        // A missing file counts as success so that a first write can create it.
        if (status_.is_not_found()) status_ = Status::success();
    }
    index_lines();
}

// Each entry's start is a byte offset into content_, so any later edit of content_ must shift the
// entries behind it. Keys above the first section are indexed too, but locate passes over them.
void profile_document::index_lines() {
    lines_.clear();
    const std::string_view content = content_;
    std::size_t start = 0;
    while (start < content.size()) {
        std::size_t end = start;
        while (end < content.size() && content[end] != '\r' && content[end] != '\n') ++end;
        const std::size_t end_length = line_end_length(content, end);
        const std::string_view trimmed = trim_blanks(content.substr(start, end - start));
        if (!trimmed.empty() && trimmed.front() == '[') {
            lines_.push_back({start, end - start, end_length, line_kind::section});
        } else if (!trimmed.empty() && trimmed.front() != ';' && trimmed.find('=') != std::string_view::npos) {
            lines_.push_back({start, end - start, end_length, line_kind::key});
        }
        start = end + end_length;
    }
}

// Returns indexes into lines_, valid until a line is inserted. A header without a key means that
// the section exists but lacks the key; last_key stays unset when the section has no keys at all.
profile_document::place profile_document::locate(std::string_view section, std::string_view key) const {
    place found;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const std::string_view text = text_of(lines_[i]);
        if (lines_[i].kind == line_kind::section) {
            if (found.header) break;  // only the first section of that name counts
            if (text::same_caseless(section_name(text), section)) found.header = i;
        } else if (found.header) {
            found.last_key = i;
            if (!found.key && text::same_caseless(key_name(text), key)) found.key = i;
        }
    }
    return found;
}

std::optional<std::string> profile_document::value(std::string_view section, std::string_view key) const {
    const place found = locate(trim_spaces(section), trim_spaces(key));
    if (!found.key) return std::nullopt;
    // Blanks are trimmed before the quotes are removed, so those inside the quotes survive: a
    // stored " x " keeps its two spaces. A lone quote or an unmatched pair stays as it is.
    std::string_view value = trim_blanks(key_value(text_of(lines_[*found.key])));
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return std::string(value);
}

// Every line of the file a write leaves ends in a line end.
void profile_document::end_last_line() {
    if (content_.empty() || content_.back() == '\r' || content_.back() == '\n') return;
    // The index must learn of the added line end too, or a key inserted after this line would land
    // between its text and its CR LF.
    if (!lines_.empty() && lines_.back().end_length == 0) lines_.back().end_length = 2;
    content_ += "\r\n";
}

// Puts text and CR LF at byte offset at, as a new line that comes before lines_[before_line].
void profile_document::insert_line(std::size_t at, std::size_t before_line, std::string_view text, line_kind kind) {
    content_.insert(at, std::string(text) + "\r\n");
    // The entries behind the new line are shifted before it joins the index, so its own start is
    // not moved.
    for (std::size_t i = before_line; i < lines_.size(); ++i) lines_[i].start += text.size() + 2;
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(before_line), line{at, text.size(), 2, kind});
}

Status profile_document::write(std::string_view section, std::string_view key, std::string_view value) {
    if (holds_line_break(section) || holds_line_break(key) || holds_line_break(value))
        return Status::invalid("a settings value may not hold a line break");
    // This comes before locate and any insertion: a new key put after an unended "b=2" would
    // otherwise run on as "b=2c=3".
    end_last_line();
    const std::string_view wanted_section = trim_spaces(section);
    const std::string_view wanted_key = trim_spaces(key);
    const place found = locate(wanted_section, wanted_key);
    const auto key_line = [&](std::string_view name) { return std::string(name) + "=" + std::string(value); };

    if (found.key) {
        line& existing = lines_[*found.key];
        // The line is rebuilt from its trimmed name, so " Key = 1" becomes "Key=2", and a lone LF
        // at its end becomes CR LF.
        const std::string replacement = key_line(key_name(text_of(existing))) + "\r\n";
        const std::size_t old_size = existing.length + existing.end_length;
        content_.replace(existing.start, old_size, replacement);
        existing.length = replacement.size() - 2;
        existing.end_length = 2;
        // Changing "a=1" to "a=100" grows the line from 5 bytes to 7, so every later entry moves
        // by 2. Those entries start at or after the old line's end, so the subtraction cannot go
        // below zero.
        for (std::size_t i = *found.key + 1; i < lines_.size(); ++i)
            lines_[i].start = lines_[i].start - old_size + replacement.size();
    } else if (found.header) {
        // A section without keys takes its first one directly under the header. Otherwise the new
        // key goes right after the last key, ahead of any comments or empty lines that follow it.
        const std::size_t after = found.last_key.value_or(*found.header);
        const line& previous = lines_[after];
        insert_line(previous.start + previous.length + previous.end_length, after + 1, key_line(wanted_key),
                    line_kind::key);
    } else {
        std::string header = "[";
        header.append(wanted_section).append("]");
        insert_line(content_.size(), lines_.size(), header, line_kind::section);
        // Both sizes are read again here, since the header has just lengthened the content and the
        // index.
        insert_line(content_.size(), lines_.size(), key_line(wanted_key), line_kind::key);
    }
    return Status::success();
}

Status profile_document::save(const std::string& file) const { return replace_file(file, content_); }

}  // namespace platform
