/*
 * Feeds a DAT's text to expat in pieces and passes what its elements say on to a dat_sink. Expat
 * calls the three C handlers, each of which recovers the reader from the user data pointer and
 * runs the matching method inside within_memory. The reader tells elements apart by nesting depth
 * as well as by name. A refusal is stored in the reader and stops the parser, so that read_logiqx,
 * on seeing XML_Parse fail, returns that reason in preference to expat's own error.
 */
#include "dat/logiqx_dat.h"

#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "dat/dat_limits.h"
#include "platform/optional_libraries.h"

namespace dat {
namespace {

// expat's functions: whoever parses has made sure that the library is loaded.
const platform::expat_library& expat() { return platform::load_expat_library().functions; }

// Lets parser_handle free the parser on every way out of read_logiqx.
struct parser_free {
    void operator()(XML_Parser parser) const { expat().XML_ParserFree(parser); }
};
using parser_handle = std::unique_ptr<XML_ParserStruct, parser_free>;

// Expat reads at most this much in one call.
constexpr std::size_t piece_size = std::size_t{1} << 20;

// Turns expat's events into calls on the sink. It owns neither the parser nor the sink, so both
// must outlive it.
class reader {
   public:
    reader(XML_Parser parser, dat_sink& list) : parser_(parser), list_(list) {}

    void start(const char* name, const char** attributes) {
        ++depth_;
        // Decided anew at each child of the root, so that a name element inside a game is not
        // taken for the header's.
        if (depth_ == 2) in_header_ = std::strcmp(name, "header") == 0;
        if (depth_ == 3 && in_header_ && (std::strcmp(name, "name") == 0 || std::strcmp(name, "version") == 0)) {
            header_field_ = name;
            header_text_.clear();
        }
        if (depth_ == 1 && std::strcmp(name, "datafile") != 0)
            return stop(platform::Status::corrupt(std::string(not_a_dat)));
        if (depth_ == 2 && (std::strcmp(name, "game") == 0 || std::strcmp(name, "machine") == 0)) {
            const char* game = attribute(attributes, "name");
            if (!game) return stop(refused_at(line(), "a game without a name"));
            const auto given = [&](const char* key) {
                // A string_view must not be built from a null pointer, so an absent attribute
                // becomes an empty view.
                const char* value = attribute(attributes, key);
                return std::string_view(value ? value : "");
            };
            if (auto refused = list_.add_game(game, {given("cloneof"), given("id"), given("cloneofid")}); !refused)
                return stop(refused.at(std::to_string(line())));
            // Set only once the list has taken the game, so that no rom is offered under a refused
            // one.
            in_game_ = true;
        } else if (depth_ == 3 && in_game_ && std::strcmp(name, "rom") == 0) {
            dat_rom_fields fields;
            if (const char* rom_name = attribute(attributes, "name")) fields.name = rom_name;
            if (const char* size = attribute(attributes, "size")) fields.size = size;
            if (const char* crc = attribute(attributes, "crc")) fields.crc32 = crc;
            if (const char* sha1 = attribute(attributes, "sha1")) fields.sha1 = sha1;
            if (const char* md5 = attribute(attributes, "md5")) fields.md5 = md5;
            if (const char* sha256 = attribute(attributes, "sha256")) fields.sha256 = sha256;
            if (auto refused = list_.add_rom(fields); !refused) return stop(refused.at(std::to_string(line())));
        }
    }

    void end() {
        // The depth still counts the closing element here, so an element nested inside the field
        // does not end it early.
        if (depth_ == 3 && !header_field_.empty()) end_header_field();
        // Compared before the decrement: 2 means that a child of the root is closing.
        if (depth_-- == 2) in_game_ = false;
    }

    void characters(std::string_view text) {
        if (header_field_.empty()) return;
        // Expat may hand over one text in several calls, so the parts are gathered until the
        // element closes.
        header_text_.append(text);
        // Refused as soon as it is too long, before entities can blow it up further.
        if (header_text_.size() > largest_name) end_header_field();
    }

    // Memory runs out in the lists' store as a bad_alloc, which must not cross expat's C frames.
    template <typename Handler>
    void within_memory(Handler handle) {
        try {
            handle();
        } catch (const std::bad_alloc&) {
            stop(refused_at(line(), std::string(list_out_of_memory)));
        }
    }

    const platform::Status& problem() const { return problem_; }

   private:
    void end_header_field() {
        const auto refused = header_field_ == "name" ? list_.name_list(header_text_) : list_.version_list(header_text_);
        // Cleared so that the field reaches the list once: any later text and the closing tag then
        // find no field open.
        header_field_.clear();
        if (!refused) stop(refused.at(std::to_string(line())));
    }

    static const char* attribute(const char** attributes, const char* wanted) {
        // Names and values alternate up to a null pointer, as in name, A, size, 512, null.
        for (const char** a = attributes; *a; a += 2)
            if (std::strcmp(a[0], wanted) == 0) return a[1];
        return nullptr;
    }

    std::size_t line() const { return static_cast<std::size_t>(expat().YAKRO_EXPAT_LINE_NUMBER(parser_)); }

    void stop(platform::Status problem) {
        // Kept here because expat itself would report only an aborted parse. XML_FALSE makes the
        // stop final, not a pause to be resumed.
        problem_ = std::move(problem);
        expat().XML_StopParser(parser_, XML_FALSE);
    }

    XML_Parser parser_;
    dat_sink& list_;
    // 0 outside the root, 1 inside it, 2 inside a header or game, 3 inside one of their children.
    int depth_ = 0;
    bool in_game_ = false;
    bool in_header_ = false;
    std::string header_field_;  // "name" or "version" while one of the header's is read
    std::string header_text_;
    platform::Status problem_;
};

void XMLCALL on_start(void* data, const XML_Char* name, const XML_Char** attributes) {
    auto* state = static_cast<reader*>(data);
    state->within_memory([&] { state->start(name, attributes); });
}

void XMLCALL on_end(void* data, const XML_Char*) {
    auto* state = static_cast<reader*>(data);
    state->within_memory([&] { state->end(); });
}

void XMLCALL on_characters(void* data, const XML_Char* text, int length) {
    auto* state = static_cast<reader*>(data);
    state->within_memory([&] { state->characters(std::string_view(text, static_cast<std::size_t>(length))); });
}

// What expat says of a text it refuses; running out of memory is the list's size, not its form.
platform::Status refusal(XML_Parser parser) {
    const auto line = static_cast<std::size_t>(expat().YAKRO_EXPAT_LINE_NUMBER(parser));
    const XML_Error error = expat().XML_GetErrorCode(parser);
    if (error == XML_ERROR_NO_MEMORY) return refused_at(line, std::string(list_out_of_memory));
    return refused_at(line, std::string("not well-formed XML: ") + expat().XML_ErrorString(error));
}

}  // namespace

platform::Status read_logiqx(std::string_view text, dat_sink& list) {
    // Must come before the first use of expat(), whose functions are there only if the library
    // loaded.
    if (const platform::Status& loaded = platform::load_expat_library().status; !loaded)
        return platform::Status::corrupt(loaded.reason());
    const parser_handle parser(expat().XML_ParserCreate(nullptr));
    if (!parser) return platform::Status::corrupt("out of memory");
    reader state(parser.get(), list);
    expat().XML_SetUserData(parser.get(), &state);
    expat().XML_SetElementHandler(parser.get(), on_start, on_end);
    expat().XML_SetCharacterDataHandler(parser.get(), on_characters);
    // A text of 2.5 MiB goes in as 1, 1 and 0.5 MiB, with last true on the third call. An empty
    // text still makes one call, of length 0 with last true, which expat refuses for want of a
    // root element.
    for (std::size_t at = 0;;) {
        const std::size_t length = std::min(piece_size, text.size() - at);
        const bool last = at + length == text.size();
        if (expat().XML_Parse(parser.get(), text.data() + at, static_cast<int>(length), last) != XML_STATUS_OK) {
            if (!state.problem()) return state.problem();
            return refusal(parser.get());
        }
        if (last) return {};
        at += length;
    }
}

}  // namespace dat
