#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/status.h"

namespace collection {

// Where a clone list puts a game: its group, and the priority the entry that names it gives.
struct clone_match {
    std::string_view group;
    std::uint32_t priority = 0;
};

// A clone list as collectors share them (JSON, one per system): groups of names that are one
// title across regions, which names alone cannot join. Each variant's group holds the games its
// titles and supersets name: by the short name (the name up to the first " (", without regard to
// case; every tag the term itself carries must be among the game's), by the whole name ("full"),
// by the name without its region tag ("regionFree"), or by a regular expression the whole name
// matches ("regex"). A filter whose conditions hold (matchRegions: the game has one of them)
// sends the game to its result's group instead. Compilations and categories are read past.
class clone_list {
   public:
    clone_list();
    ~clone_list();
    clone_list(clone_list&&) noexcept;
    clone_list& operator=(clone_list&&) noexcept;

    // Reads the list at path; a file that is not such a list is refused with why (and where).
    static platform::Status read(const std::string& path, clone_list& list);
    // The same from a list's text.
    static platform::Status parse(std::string_view text, clone_list& list);

    // The group of the game of this name, where an entry names it: the first entry that does.
    std::optional<clone_match> match(std::string_view game) const;

   private:
    struct entries;
    std::unique_ptr<entries> entries_;
};

}  // namespace collection
