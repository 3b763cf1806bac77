/*
 * Writes JSON as text, piece by piece, without building a tree. The json_record setters turn a
 * value into finished JSON and hand it to field, which adds the comma, key and colon. The closing
 * brace is added only when object is called, so a record can be read and then extended.
 */
#include "messages/json.h"

#include <cstdio>

#include "messages/base64.h"
#include "text/utf8.h"

namespace messages {
namespace {

// With latin1 set, each byte from 0x80 up is one character. Otherwise a well-formed sequence
// passes whole, and a byte that starts none is taken alone as Latin-1, with decoding tried again
// at the next byte.
std::string quoted(std::string_view bytes, bool latin1) {
    std::string out = "\"";
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c < 0x20 || c == 0x7F) {
            // Six characters and the terminating zero need seven bytes; c is at most 0x7F here, so
            // four digits are enough.
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (const std::size_t length = latin1 ? 0 : text::utf8_length(bytes, i); length > 0) {
            // The line and paragraph separators end a line for many readers of JSON Lines.
            const std::string_view character = bytes.substr(i, length);
            out += character == "\u2028" ? "\\u2028" : character == "\u2029" ? "\\u2029" : std::string(character);
            // The loop's own step adds the last one.
            i += length - 1;
        } else {
            text::append_latin1(out, c);
        }
    }
    return out + "\"";
}

bool is_utf8(std::string_view bytes) {
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t length = text::utf8_length(bytes, at);
        if (length == 0) return false;
        at += length;
    }
    return true;
}

}  // namespace

std::string json_string(std::string_view bytes) { return quoted(bytes, false); }

std::string json_latin1(std::string_view bytes) { return quoted(bytes, true); }

std::string json_name(std::string_view name) {
    // Tested first because json_string accepts stray bytes too, and its result would not show
    // which bytes the name held.
    if (is_utf8(name)) return json_string(name);
    // Base64 text holds no quote, backslash or control byte, so it needs no escaping.
    return "{\"bytes\":\"" + messages::base64(name) + "\"}";
}

json_record& json_record::field(std::string_view key, std::string_view json) {
    // fields_ starts as "{", so a length above 1 means a field is there already. Keys are not
    // compared: a repeated key is written twice.
    if (fields_.size() > 1) fields_ += ',';
    fields_.append(json_string(key)).append(":").append(json);
    return *this;
}

json_record& json_record::text(std::string_view key, std::string_view value) { return field(key, json_string(value)); }

json_record& json_record::text_or_null(std::string_view key, const std::optional<std::string_view>& value) {
    return field(key, value ? json_string(*value) : "null");
}

json_record& json_record::latin1(std::string_view key, std::string_view value) {
    return field(key, json_latin1(value));
}

json_record& json_record::name(std::string_view key, std::string_view value) { return field(key, json_name(value)); }

json_record& json_record::name_or_null(std::string_view key, const std::optional<std::string>& value) {
    return field(key, value ? json_name(*value) : "null");
}

json_record& json_record::boolean(std::string_view key, bool value) { return field(key, value ? "true" : "false"); }

// The value goes in unescaped, so the caller must pass complete JSON.
json_record& json_record::json(std::string_view key, std::string_view value) { return field(key, value); }

std::string json_list(const std::vector<json_record>& records) {
    std::string list = "[";
    for (const json_record& record : records) list.append(list.size() > 1 ? "," : "").append(record.object());
    return list + "]";
}

}  // namespace messages
