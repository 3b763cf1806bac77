#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace dat {

// A rom item of a DAT as its file gives it, each field as written (nullopt where it is missing).
struct dat_rom_fields {
    std::string_view name;
    std::optional<std::string_view> size, crc32, sha1;
};

// Why a DAT's text cannot be read, and the line where (0: the text as a whole).
struct dat_problem {
    std::size_t line = 0;
    std::string reason;
};

// What the readers of both formats hand what they read to: the list's name and version from its
// header, a game, then the ROMs of the game added last. A name too long, or a rom whose fields
// cannot be what they claim, is refused with the reason.
class dat_sink {
   public:
    virtual ~dat_sink() = default;
    virtual std::optional<std::string> name_list(std::string_view name) = 0;
    virtual std::optional<std::string> version_list(std::string_view version) = 0;
    virtual std::optional<std::string> add_game(std::string_view name) = 0;
    virtual std::optional<std::string> add_rom(const dat_rom_fields& fields) = 0;
};

// A value from a DAT shown in a message: in single quotes, cut short where it is long.
std::string quoted_value(std::string_view value);

}  // namespace dat
