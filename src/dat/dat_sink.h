#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/status.h"

namespace dat {

// A rom item of a DAT as its file gives it, each field as written (nullopt where it is missing).
// How a list relates a game to the game it is a clone of: by the parent's name (cloneof), or by
// ids (the game's id, its parent's cloneofid); empty where the list says nothing.
struct game_relation {
    std::string_view parent;
    std::string_view id;
    std::string_view parent_id;
};

struct dat_rom_fields {
    std::string_view name;
    std::optional<std::string_view> size, crc32, sha1, md5, sha256;
};

// Why a DAT's text cannot be read (corrupt), at its line: place() is the line's number. What is
// wrong with the text as a whole is corrupt without a place.
platform::Status refused_at(std::size_t line, std::string why);

// What the readers of both formats hand what they read to: the list's name and version from its
// header, a game (with the parent it is a clone of, where the list says), then
// the ROMs of the game added last. A name too long, or a rom whose fields
// cannot be what they claim, is refused (corrupt) with the reason.
class dat_sink {
   public:
    virtual ~dat_sink() = default;
    virtual platform::Status name_list(std::string_view name) = 0;
    virtual platform::Status version_list(std::string_view version) = 0;
    virtual platform::Status add_game(std::string_view name, const game_relation& relation) = 0;
    virtual platform::Status add_rom(const dat_rom_fields& fields) = 0;
};

// A value from a DAT shown in a message: in single quotes, cut short where it is long.
std::string quoted_value(std::string_view value);

}  // namespace dat
