/*
 * Reads a Logiqx DAT in a single forward pass, checking the XML as it goes and handing header
 * fields, games and ROMs straight to a dat_list. The methods of the scanner share one position,
 * at_: each takes its piece of the text from there and moves it on, and a false from one of them
 * ends the whole reading. read goes through the prolog, the root element and what may follow it.
 * Within the root, element_tree keeps the stack of open elements, tag_rest collects the attributes
 * of a tag, and handle acts on them before the next tag replaces them.
 */
#include "verify/plain_xml.h"

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "text/utf8.h"

namespace verify {
namespace {

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
// The printable ASCII characters that mean nothing in text or attribute values.
struct plain_table {
    // One lookup here settles the common characters. Those left out need a closer look: & starts a
    // reference, < a tag, ] perhaps a forbidden "]]>", and a quote may end a value. Control and
    // non-ASCII characters are left out too and go through character().
    bool plain[256] = {};
    constexpr plain_table() {
        for (int c = ' '; c <= '~'; ++c) plain[c] = c != '&' && c != '<' && c != ']' && c != '"' && c != '\'';
    }
};
constexpr plain_table plain_characters;
// char may be signed, so without the cast a byte from 0x80 up could index before the table.
bool is_plain(char c) { return plain_characters.plain[static_cast<unsigned char>(c)]; }
// Only ASCII names are taken. XML allows more, but a name with other letters makes the reading
// fail and is left to the full parser.
bool is_name_start(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':'; }
bool is_name_char(char c) { return is_name_start(c) || (c >= '0' && c <= '9') || c == '-' || c == '.'; }

// Whether code is a character XML allows.
bool is_xml_char(std::uint32_t code) {
    // The gaps leave out the surrogates 0xD800 to 0xDFFF, the values 0xFFFE and 0xFFFF, and the
    // control characters other than tab, line feed and carriage return.
    return code == 0x9 || code == 0xA || code == 0xD || (code >= 0x20 && code <= 0xD7FF) ||
           (code >= 0xE000 && code <= 0xFFFD) || (code >= 0x10000 && code <= 0x10FFFF);
}

// Both are views: the name into the text, the value into the text or into stores_. They hold until
// the next start tag is read.
struct attribute {
    std::string_view name;
    std::string_view value;
};

class scanner {
   public:
    scanner(std::string_view text, dat_list& list) : text_(text), list_(list) {}

    bool read() {
        if (text_.starts_with("\xEF\xBB\xBF")) at_ = 3;
        // A declaration may stand only at the very start, after a byte order mark at most. Further
        // on, "<?" fails in element_tree, as ? starts no name.
        if (text_.substr(at_).starts_with("<?xml") && !declaration()) return false;
        bool doctype_seen = false;
        for (;;) {
            skip_spaces();
            if (at_ == text_.size()) return false;  // no root
            if (looking_at("<!--")) {
                if (!comment()) return false;
            } else if (looking_at("<!DOCTYPE") && !doctype_seen) {
                if (!doctype()) return false;
                doctype_seen = true;
            } else {
                // A second DOCTYPE gets here too and is refused by element_tree, since ! starts no
                // name.
                break;
            }
        }
        if (!element_tree()) return false;
        // After the root only blanks and comments may follow, up to the end of the text.
        for (;;) {
            skip_spaces();
            if (at_ == text_.size()) return true;
            if (!looking_at("<!--") || !comment()) return false;
        }
    }

   private:
    bool looking_at(std::string_view what) const { return text_.substr(at_).starts_with(what); }
    bool take(char c) {
        if (at_ < text_.size() && text_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }
    bool take(std::string_view what) {
        if (!looking_at(what)) return false;
        at_ += what.size();
        return true;
    }
    // The count lets callers insist on a blank where XML requires one, such as between attributes.
    std::size_t skip_spaces() {
        const std::size_t start = at_;
        while (at_ < text_.size() && is_space(text_[at_])) ++at_;
        return at_ - start;
    }

    // An empty result means that no name starts here, and at_ has not moved.
    std::string_view name() {
        const std::size_t start = at_;
        if (at_ == text_.size() || !is_name_start(text_[at_])) return {};
        while (at_ < text_.size() && is_name_char(text_[at_])) ++at_;
        return text_.substr(start, at_ - start);
    }

    // One character from at_: a valid UTF-8 sequence of an XML character. Moves past it.
    bool character() {
        const std::size_t length = text::utf8_length(text_, at_);
        if (length == 0) return false;
        const std::uint32_t code = text::utf8_code(text_.substr(at_, length));
        // at_ moves even when the character is then refused, which does no harm because the
        // reading ends there.
        at_ += length;
        return is_xml_char(code);
    }

    // "&...;" at at_, appended to out decoded.
    bool reference(std::string& out) {
        const std::size_t end = text_.find(';', at_);
        // The longest reference without extra zeros, "&#x10FFFF;", has its semicolon 9 characters
        // on, so 12 leaves room for a few leading zeros. The limit also turns down a bare & whose
        // next semicolon is far off.
        if (end == std::string_view::npos || end - at_ > 12) return false;
        const std::string_view ref = text_.substr(at_ + 1, end - at_ - 1);
        at_ = end + 1;
        // The comma expression appends the character and then returns true.
        if (ref == "amp") return out += '&', true;
        if (ref == "lt") return out += '<', true;
        if (ref == "gt") return out += '>', true;
        if (ref == "quot") return out += '"', true;
        if (ref == "apos") return out += '\'', true;
        if (ref.size() < 2 || ref[0] != '#') return false;
        // "&#x41;" has the digits 41 in base 16 and "&#65;" has 65 in base 10; both append "A".
        const bool hex = ref[1] == 'x';
        const std::string_view digits = ref.substr(hex ? 2 : 1);
        if (digits.empty()) return false;
        std::uint32_t code = 0;
        for (const char c : digits) {
            const int digit = c >= '0' && c <= '9'          ? c - '0'
                              : hex && c >= 'a' && c <= 'f' ? c - 'a' + 10
                              : hex && c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                            : -1;
            if (digit < 0) return false;
            code = code * (hex ? 16 : 10) + static_cast<std::uint32_t>(digit);
            // Tested after every digit, so code is at most 0x10FFFF before the next multiplication
            // and cannot overflow 32 bits.
            if (code > 0x10FFFF) return false;
        }
        if (!is_xml_char(code)) return false;
        text::append_utf8(out, code);
        return true;
    }

    // A quoted attribute value at at_; kept in store when it holds references.
    bool value(std::string_view& out, std::string& store) {
        if (at_ == text_.size() || (text_[at_] != '"' && text_[at_] != '\'')) return false;
        const char quote = text_[at_++];
        const std::size_t start = at_;
        bool decoded = false;
        for (;;) {
            if (at_ == text_.size()) return false;
            const char c = text_[at_];
            if (c == quote) break;
            // Blanks other than spaces are normalized by a full parser; < is never allowed.
            if (c == '<' || c == '\t' || c == '\n' || c == '\r') return false;
            // The quick way holds only while the value is still a plain stretch of the text. Once
            // decoded is set, plain characters have to be appended to store as well, which the end
            // of the loop does.
            if (is_plain(c) && !decoded) {
                ++at_;
                continue;
            }
            if (c == '&') {
                // The first reference copies what came before it, and later ones add to that: in
                // "a&amp;b", store grows from "a" to "a&" to "a&b".
                if (!decoded) store.assign(text_.substr(start, at_ - start));
                decoded = true;
                if (!reference(store)) return false;
                continue;
            }
            const std::size_t from = at_;
            if (!character()) return false;
            if (decoded) store.append(text_.substr(from, at_ - from));
        }
        out = decoded ? std::string_view(store) : text_.substr(start, at_ - start);
        ++at_;
        return true;
    }

    // The character data up to the next "<": characters and references, no "]]>"; appended to
    // kept decoded where it is given.
    bool character_data(std::string* kept) {
        // reference() needs a string to append to even when nobody wants the text. It is cleared
        // before each use, so it stays small.
        std::string ignored;
        std::string& decoded = kept ? *kept : ignored;
        while (at_ < text_.size() && text_[at_] != '<') {
            const char c = text_[at_];
            const std::size_t from = at_;
            if (is_plain(c) || is_space(c)) {
                ++at_;
            } else if (c == '&') {
                if (!kept) ignored.clear();
                if (!reference(decoded)) return false;
                // The decoded character is in the string already; going on to the append below
                // would add the raw "&...;" too.
                continue;
            } else if (c == ']' && looking_at("]]>")) {
                return false;
            } else if (!character()) {
                return false;
            }
            if (kept) kept->append(text_.substr(from, at_ - from));
        }
        // The end of the text is no error here, but element_tree then finds no "<" and fails.
        return true;
    }

    bool comment() {
        at_ += 4;
        // XML allows "--" in a comment only as part of its end, so the first one found must be
        // followed by ">".
        const std::size_t end = text_.find("--", at_);
        if (end == std::string_view::npos || end + 2 >= text_.size() || text_[end + 2] != '>') return false;
        while (at_ < end)
            if (!character()) return false;
        at_ = end + 3;
        return true;
    }

    bool declaration() {
        at_ += 5;
        if (!skip_spaces() || !take("version")) return false;
        skip_spaces();
        if (!take('=')) return false;
        skip_spaces();
        if (!take("\"1.0\"") && !take("'1.0'")) return false;
        // Reads an optional setting. Where the key is missing it succeeds and puts at_ back, so
        // that the blank it passed is still there for the next key. The calls below fix the order:
        // encoding, then standalone.
        const auto pseudo = [&](std::string_view key, const auto& allowed) {
            const std::size_t back = at_;
            if (!skip_spaces() || !take(key)) {
                at_ = back;
                return true;
            }
            skip_spaces();
            if (!take('=')) return false;
            skip_spaces();
            std::string_view given;
            std::string unused;
            return value(given, unused) && allowed(given);
        };
        // The scanner decodes UTF-8 only, so a text that declares another encoding is given up
        // here.
        const auto utf8 = [](std::string_view given) {
            std::string lower(given);
            for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
            return lower == "utf-8" || lower == "utf8";
        };
        const auto yes_or_no = [](std::string_view given) { return given == "yes" || given == "no"; };
        if (!pseudo("encoding", utf8) || !pseudo("standalone", yes_or_no)) return false;
        skip_spaces();
        return take("?>");
    }

    // A public identifier may hold only letters, digits and the marks listed; a system identifier
    // may hold whatever characters XML allows.
    bool literal(bool public_id) {
        if (at_ == text_.size() || (text_[at_] != '"' && text_[at_] != '\'')) return false;
        const char quote = text_[at_++];
        static constexpr std::string_view pubid_marks = " \r\n-'()+,./:=?;!*#@$_%";
        while (at_ < text_.size() && text_[at_] != quote) {
            const char c = text_[at_];
            const bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
            if (public_id && !alnum && pubid_marks.find(c) == std::string_view::npos) return false;
            if (!character()) return false;
        }
        return take(quote);
    }

    bool doctype() {
        at_ += 9;
        if (!skip_spaces() || name().empty()) return false;
        const std::size_t spaces = skip_spaces();
        if (spaces && take("PUBLIC")) {
            if (!skip_spaces() || !literal(true) || !skip_spaces() || !literal(false)) return false;
        } else if (spaces && take("SYSTEM")) {
            if (!skip_spaces() || !literal(false)) return false;
        }
        skip_spaces();
        // An internal subset starts with "[" and so fails here. The external DTD is neither loaded
        // nor used.
        return take('>');
    }

    // The root element and everything inside it, its games and roms handed to the list, and the
    // name and version of its header.
    bool element_tree() {
        // The names of the elements not yet closed, outermost first; an end tag must match the
        // last one.
        std::vector<std::string_view> open;
        bool in_game = false;
        std::optional<std::string> header_field;
        for (;;) {
            if (!take('<')) return false;
            if (take('/')) {
                const std::string_view closed = name();
                skip_spaces();
                if (open.empty() || closed != open.back() || !take('>')) return false;
                // Size 3 means that the closing tag is that of the field itself and not of an
                // element inside it. The text is handed over only now because comments may split
                // it: "A<!--x-->B" arrives in two parts and is kept as "AB".
                if (header_field && open.size() == 3) {
                    if (closed == "name")
                        list_.name_list(*header_field);
                    else
                        list_.version_list(*header_field);
                    header_field.reset();
                }
                open.pop_back();
                // With only the root left open, the game has ended, and a rom inside another kind
                // of element must not be added to it.
                if (open.size() == 1) in_game = false;
                if (open.empty()) return true;
            } else if (looking_at("!--")) {
                // The "<" has been taken already, while comment() counts its four characters from
                // there.
                --at_;
                if (!comment()) return false;
            } else {
                bool empty = false;
                const std::string_view element = name();
                if (element.empty() || !tag_rest(empty)) return false;
                if (!handle(element, open.size() + 1, in_game)) return false;
                // An empty tag is never pushed, so what a closing tag would do is done here: an
                // empty root ends the tree, and an empty game takes no roms.
                if (empty) {
                    if (open.empty()) return true;
                    if (open.size() == 1) in_game = false;
                } else {
                    open.push_back(element);
                    // The element in hand has just been pushed, so three open elements are the
                    // root, header, and name or version.
                    if (open.size() == 3 && open[1] == "header" && (element == "name" || element == "version"))
                        header_field.emplace();
                }
            }
            if (!character_data(header_field ? &*header_field : nullptr)) return false;
        }
    }

    // The attributes of a start tag up to its ">" or "/>".
    bool tag_rest(bool& empty) {
        // The strings in stores_ are not cleared but used again by the next tag; stored counts how
        // many of them this tag has taken.
        attributes_.clear();
        std::size_t stored = 0;
        for (;;) {
            const std::size_t spaces = skip_spaces();
            if (take("/>")) return empty = true, true;
            if (take('>')) return true;
            // XML wants a blank before each attribute, so a="1"b="2" is refused.
            if (!spaces) return false;
            attribute a;
            a.name = name();
            if (a.name.empty()) return false;
            skip_spaces();
            if (!take('=')) return false;
            skip_spaces();
            if (stored == stores_.size()) stores_.emplace_back();
            if (!value(a.value, stores_[stored])) return false;
            // A value that points into its string needed decoding and keeps it. Otherwise the same
            // string is offered to the next attribute.
            if (a.value.data() == stores_[stored].data()) ++stored;
            for (const attribute& earlier : attributes_)
                if (earlier.name == a.name) return false;
            attributes_.push_back(a);
        }
    }

    // A missing attribute gives nullopt, while one written as "" gives an empty view, so add_rom
    // can tell the two apart.
    std::optional<std::string_view> attribute_value(std::string_view wanted) const {
        for (const attribute& a : attributes_)
            if (a.name == wanted) return a.value;
        return std::nullopt;
    }

    // Elements that are not matched here are accepted without effect, though their XML is still
    // checked.
    bool handle(std::string_view element, std::size_t depth, bool& in_game) {
        if (depth == 1) return element == "datafile";
        if (depth == 2 && (element == "game" || element == "machine")) {
            const auto game = attribute_value("name");
            if (!game) return false;
            list_.add_game(*game);
            in_game = true;
        } else if (depth == 3 && in_game && element == "rom") {
            dat_rom_fields fields;
            fields.name = attribute_value("name").value_or(std::string_view());
            fields.size = attribute_value("size");
            fields.crc32 = attribute_value("crc");
            fields.sha1 = attribute_value("sha1");
            // The reason for the refusal is dropped, since the caller reads the text again with
            // the full parser and reports it from there.
            if (list_.add_rom(fields)) return false;
        }
        return true;
    }

    std::string_view text_;
    dat_list& list_;
    // Never greater than text_.size(), which substr relies on.
    std::size_t at_ = 0;
    std::vector<attribute> attributes_;
    std::deque<std::string> stores_;  // decoded attribute values of the tag in hand; they stay put as it grows
};

}  // namespace

bool read_plain_logiqx(std::string_view text, dat_list& list) { return scanner(text, list).read(); }

}  // namespace verify
