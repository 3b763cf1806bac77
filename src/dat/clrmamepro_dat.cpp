/*
 * Reads a DAT in clrmamepro's text form and hands its games, their ROMs and the list's name and
 * version to a dat_sink. The tokenizer cuts the text into tokens, and the reader takes them one by
 * one, choosing a method by each outer block's name. Values travel as views into the text or into
 * the tokenizer's store of unescaped texts, so the text must outlive the reading. The first
 * problem ends it and is told with its line, while games handed over before that stay with the
 * sink.
 */
#include "dat/clrmamepro_dat.h"

#include <algorithm>
#include <cctype>
#include <deque>
#include <new>
#include <string>
#include <vector>

#include "dat/dat_limits.h"

namespace dat {
namespace {

constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";

// What each byte is to the tokenizer: a blank, or a quote, both of which end a bare word.
struct byte_classes {
    bool blank[256] = {};
    bool ends_word[256] = {};
    constexpr byte_classes() {
        for (const char c : {' ', '\t', '\r', '\n', '\f', '\v'})
            blank[static_cast<unsigned char>(c)] = ends_word[static_cast<unsigned char>(c)] = true;
        // Parentheses do not end a word: foo(1) is one word, and a bracket counts as one when it
        // stands by itself.
        ends_word[static_cast<unsigned char>('"')] = true;
    }
};
constexpr byte_classes classes;

// Where char is signed, a byte above 127 would index before the table without the cast.
bool is_blank(char c) { return classes.blank[static_cast<unsigned char>(c)]; }
bool ends_word(char c) { return classes.ends_word[static_cast<unsigned char>(c)]; }

// line is where the token starts. value stays empty for end, and otherwise views the text or the
// tokenizer's store.
struct token {
    enum class kind { open, close, word, text, end } what = kind::end;
    std::string_view value;
    std::size_t line = 1;
};

// The tokens of a clrmamepro text: "(", ")", bare words and quoted texts. A quoted text with
// escapes is kept unescaped in a store that lives until release() is called.
class tokenizer {
   public:
    explicit tokenizer(std::string_view text) : text_(text) {
        if (text_.starts_with(byte_order_mark)) at_ = byte_order_mark.size();
    }

    platform::Status next(token& out) {
        while (at_ < text_.size() && is_blank(text_[at_])) {
            if (text_[at_] == '\n') ++line_;
            ++at_;
        }
        // Set after the blanks are passed, so it is the token's own line, also for the end of the
        // text.
        out.line = line_;
        if (at_ == text_.size()) {
            out.what = token::kind::end;
            return {};
        }
        if (text_[at_] == '"') return quoted(out);
        // The byte here is neither a blank nor a quote, so the word has at least one byte and each
        // call moves on.
        const std::size_t start = at_;
        while (at_ < text_.size() && !ends_word(text_[at_])) ++at_;
        out.value = text_.substr(start, at_ - start);
        // Quoted texts have returned above, so "(" in quotes is a text and opens no block.
        out.what = out.value == "(" ? token::kind::open : out.value == ")" ? token::kind::close : token::kind::word;
        return {};
    }

    // Views of unescaped texts handed out before this call dangle after it; views into the text
    // itself stay good.
    void release() { unescaped_.clear(); }
    std::size_t line() const { return line_; }

   private:
    platform::Status quoted(token& out) {
        const std::size_t opened_at = line_;
        const std::size_t start = ++at_;
        // Most texts hold no escape: the closing quote is found at once.
        std::size_t end = text_.find('"', start);
        // Looking before the first quote is enough: with no backslash there, that quote cannot be
        // escaped and closes the text.
        bool escaped =
            end != std::string_view::npos && text_.substr(start, end - start).find('\\') != std::string_view::npos;
        if (escaped) {
            // The first quote may be an escaped one, so the end is searched again, stepping over
            // the byte after each backslash. In a\"b" the first quote is passed and the second one
            // ends the text; in a\\" the backslash pair is passed and the quote ends it.
            for (end = start; end < text_.size() && text_[end] != '"'; ++end)
                if (text_[end] == '\\' && end + 1 < text_.size()) ++end;
        }
        // find gives npos where there is no quote at all; the second search stops at the text's
        // size instead.
        if (end == std::string_view::npos || end >= text_.size())
            return refused_at(opened_at,
                              "a quoted text opened at line " + std::to_string(opened_at) + " is not closed");
        // next() counts line ends between tokens; those inside a quoted text are added here, or
        // later problems would be told with too low a line.
        line_ += static_cast<std::size_t>(std::count(text_.begin() + static_cast<std::ptrdiff_t>(start),
                                                     text_.begin() + static_cast<std::ptrdiff_t>(end), '\n'));
        at_ = end + 1;
        out.what = token::kind::text;
        out.value = text_.substr(start, end - start);
        if (escaped) out.value = unescape(out.value);
        return {};
    }

    std::string_view unescape(std::string_view raw) {
        std::string& plain = unescaped_.emplace_back();
        for (std::size_t i = 0; i < raw.size(); ++i) {
            if (raw[i] == '\\' && i + 1 < raw.size() && (raw[i + 1] == '"' || raw[i + 1] == '\\')) ++i;
            plain += raw[i];
        }
        return plain;
    }

    std::string_view text_;
    std::size_t at_ = 0;
    std::size_t line_ = 1;
    // A deque leaves its strings where they are as it grows. A vector would move them, and views
    // of short texts, which lie inside the string object, would break.
    std::deque<std::string> unescaped_;
};

platform::Status unclosed(std::size_t opened_at) {
    return refused_at(opened_at, "unclosed block opened at line " + std::to_string(opened_at));
}

// A ROM waiting for its game to be added, with the line its block opened at for a refusal that
// comes later.
struct pending_rom {
    dat_rom_fields fields;
    std::size_t line;
};

// The calls go no deeper than from a game to its ROMs; other blocks go to pass_over, which does
// not recurse. Nesting in the text therefore cannot exhaust the call stack.
class reader {
   public:
    reader(std::string_view text, dat_sink& list) : tokens_(text), list_(list) {}

    // Where memory runs out, the line that was reached is told.
    platform::Status read() {
        try {
            return read_blocks();
        } catch (const std::bad_alloc&) {
            return refused_at(tokens_.line(), std::string(list_out_of_memory));
        }
    }

   private:
    platform::Status read_blocks() {
        for (;;) {
            token name;
            if (auto problem = tokens_.next(name); !problem) return problem;
            // The text may end between blocks; inside one, the end is an unclosed block.
            if (name.what == token::kind::end) return {};
            if (name.what != token::kind::word)
                return refused_at(name.line, "a block's name was expected, not " + described(name));
            token open;
            if (auto problem = tokens_.next(open); !problem) return problem;
            if (open.what != token::kind::open)
                return refused_at(open.line, quoted_value(name.value) + " is not followed by '('");
            // These three names are read alike, as games.
            const bool game = name.value == "game" || name.value == "machine" || name.value == "resource";
            // The opening bracket is already taken, so each of these must read on through the
            // matching ")" for the next block's name to be found.
            if (auto problem = game                         ? read_game(open.line)
                               : name.value == "clrmamepro" ? read_header(open.line)
                                                            : pass_over(open.line);
                !problem)
                return problem;
        }
    }

    static std::string described(const token& t) {
        switch (t.what) {
            case token::kind::open:
                return "'('";
            case token::kind::close:
                return "')'";
            case token::kind::text:
                return "the quoted text " + quoted_value(t.value);
            case token::kind::word:
                return quoted_value(t.value);
            case token::kind::end:
                break;
        }
        return "the end of the file";
    }

    // Reads the items of a block up to its ")": handle(key, value) for each KEY VALUE, and
    // nested(key, line) for each KEY ( ... ), which must read that block to its end.
    template <typename Value, typename Nested>
    platform::Status read_items(std::size_t opened_at, Value value, Nested nested) {
        for (;;) {
            token key;
            if (auto problem = tokens_.next(key); !problem) return problem;
            if (key.what == token::kind::end) return unclosed(opened_at);
            // This is the block's own bracket: nested has taken the brackets of inner blocks.
            if (key.what == token::kind::close) return {};
            if (key.what != token::kind::word) return refused_at(key.line, "a key was expected, not " + described(key));
            token item;
            if (auto problem = tokens_.next(item); !problem) return problem;
            if (item.what == token::kind::open) {
                if (auto problem = nested(key.value, item.line); !problem) return problem;
            } else if (item.what == token::kind::word || item.what == token::kind::text) {
                value(key.value, item.value);
            } else {
                // Reached where ")" or the end of the text follows a key, so even at the end of
                // the text the key is what gets told.
                return refused_at(key.line, quoted_value(key.value) + " has no value");
            }
        }
    }

    // Passes over a block and every block inside it, however deep.
    platform::Status pass_over(std::size_t opened_at) {
        std::vector<std::size_t> open_at{opened_at};
        while (!open_at.empty()) {
            token t;
            if (auto problem = tokens_.next(t); !problem) return problem;
            if (t.what == token::kind::end) return unclosed(open_at.back());
            if (t.what == token::kind::open) open_at.push_back(t.line);
            if (t.what == token::kind::close) open_at.pop_back();
        }
        return {};
    }

    platform::Status read_game(std::size_t opened_at) {
        // Tells a game without a name, which is refused below, from one with an empty name, which
        // goes on to the sink.
        std::optional<std::string_view> name;
        game_relation relation;
        std::vector<pending_rom> roms;
        auto problem = read_items(
            opened_at,
            [&](std::string_view key, std::string_view value) {
                // A key given twice keeps its last value; a key not named here is dropped.
                if (key == "name")
                    name = value;
                else if (key == "cloneof")
                    relation.parent = value;
                else if (key == "id")
                    relation.id = value;
                else if (key == "cloneofid")
                    relation.parent_id = value;
            },
            [&](std::string_view key, std::size_t line) {
                return key == "rom" ? read_rom(line, roms) : pass_over(line);
            });
        if (!problem) return problem;
        // Checked after the whole block is read, since the name may come after the ROMs.
        if (!name) return refused_at(opened_at, "a game without a name");
        // add_rom is told no game, so the game must be added before its ROMs. The whole block has
        // been read by now: a game with broken syntax adds nothing.
        if (auto refused = list_.add_game(*name, relation); !refused) return refused.at(std::to_string(opened_at));
        for (const pending_rom& rom : roms)
            if (auto refused = list_.add_rom(rom.fields); !refused) return refused.at(std::to_string(rom.line));
        // Frees the unescaped texts after each game instead of holding them for the whole list.
        // The sink must not keep views of them past its own calls.
        tokens_.release();
        return {};
    }

    // The list's own name and version.
    platform::Status read_header(std::size_t opened_at) {
        // Success until the sink refuses something. The "&& refused" tests below therefore mean
        // that nothing is refused yet, and the first refusal is the one kept.
        platform::Status refused;
        auto problem = read_items(
            opened_at,
            [&](std::string_view key, std::string_view value) {
                if (key == "name" && refused)
                    refused = list_.name_list(value);
                else if (key == "version" && refused)
                    refused = list_.version_list(value);
            },
            [&](std::string_view, std::size_t line) { return pass_over(line); });
        // A refusal by the sink is told before a syntax problem later in the block, with the line
        // where the header opened.
        if (!refused) return refused.at(std::to_string(opened_at));
        return problem;
    }

    platform::Status read_rom(std::size_t opened_at, std::vector<pending_rom>& roms) {
        pending_rom rom{{}, opened_at};
        auto problem = read_items(
            opened_at,
            [&](std::string_view key, std::string_view value) {
                // Values are kept as written, and no key is required here: what a ROM must have is
                // left to add_rom.
                if (key == "name")
                    rom.fields.name = value;
                else if (key == "size")
                    rom.fields.size = value;
                else if (key == "crc")
                    rom.fields.crc32 = value;
                else if (key == "sha1")
                    rom.fields.sha1 = value;
                else if (key == "md5")
                    rom.fields.md5 = value;
                else if (key == "sha256")
                    rom.fields.sha256 = value;
            },
            [&](std::string_view, std::size_t line) { return pass_over(line); });
        // A ROM joins the list once its block is read to the end.
        if (problem) roms.push_back(rom);
        return problem;
    }

    tokenizer tokens_;
    dat_sink& list_;
};

}  // namespace

// Judges by the start alone: a name of letters, digits or underscores and then "(". "clrmamepro ("
// passes, while "<?xml" fails because no name stands before the "<".
bool looks_like_clrmamepro(std::string_view text) {
    if (text.starts_with(byte_order_mark)) text.remove_prefix(byte_order_mark.size());
    std::size_t at = 0;
    while (at < text.size() && is_blank(text[at])) ++at;
    const std::size_t word = at;
    while (at < text.size() && (std::isalnum(static_cast<unsigned char>(text[at])) || text[at] == '_')) ++at;
    if (at == word) return false;
    while (at < text.size() && is_blank(text[at])) ++at;
    // The text may end right after the name, so the size is checked before the bracket.
    return at < text.size() && text[at] == '(';
}

// The views last as long as this call, so the sink must copy what it keeps unless it knows that
// text lives on.
platform::Status read_clrmamepro(std::string_view text, dat_sink& list) { return reader(text, list).read(); }

}  // namespace dat
