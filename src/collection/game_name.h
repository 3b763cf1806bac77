#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace collection {

// The kinds of game a collector may leave out, as the tags of a list's names tell them; bits of
// name_facts::kinds.
enum game_kind : unsigned {
    beta = 1U << 0,         // (Beta), (Beta 2)
    proto = 1U << 1,        // (Proto), (Proto 1)
    demo = 1U << 2,         // (Demo), (Demo 1), (Auto Demo)
    sample = 1U << 3,       // (Sample)
    program = 1U << 4,      // (Program)
    bios = 1U << 5,         // [BIOS]
    pirate = 1U << 6,       // (Pirate)
    unlicensed = 1U << 7,   // (Unl)
    aftermarket = 1U << 8,  // (Aftermarket)
};

// The kind that --exclude calls word (beta, proto, demo, sample, program, bios, pirate,
// unlicensed, aftermarket), in any letter case.
std::optional<unsigned> kind_named(std::string_view word);

// A region of the names, by its index among the regions known.
using region = std::uint8_t;
// A language as its two-letter code reads, "En" as 'E' << 8 | 'n'.
using language = std::uint16_t;

// The region a collector names: as the lists write it (World, USA, Europe, Hong Kong, ...) in any
// letter case, or a short form (US, EU, EUR, JP, JPN, UK).
std::optional<region> region_named(std::string_view word);
std::string_view region_name(region which);
// A two-letter language code in any letter case.
std::optional<language> language_named(std::string_view word);

// What a game's name in a list tells, as No-Intro and its peers write names:
// "Title (Region, Region) (En,Fr) (Rev 1) (Beta) [b]".
struct name_facts {
    // The name up to the first " (" or " [", blanks folded and letters lower-cased.
    std::string title;
    // Those of the first parenthesised tag whose comma-separated parts all name regions.
    std::vector<region> regions;
    // Those of the first tag of two-letter codes, else those its regions imply.
    std::vector<language> languages;
    // Rev 2 reads {2}, Rev B {2}, v1.1 {1, 1}; empty where the name gives none.
    std::vector<std::uint32_t> revision;
    // Tags that are not regions, languages or revisions: (Beta), (Virtual Console), [b].
    std::size_t other_tags = 0;
    unsigned kinds = 0;  // game_kind bits
};

name_facts facts_of(std::string_view name);

// A title as facts_of gives it: blanks folded, letters lower-cased.
std::string title_of(std::string_view name);

}  // namespace collection
