/*
 * Walks the wanted games together with their ROMs and writes them as one Logiqx XML text.
 * for_each_missing_game pairs each game with its stretch of the ROM table, and fixdat_of turns
 * each pair into XML, drops repeated texts and notes in left_out what XML cannot hold.
 */
#include "collection/missing_games.h"

#include <functional>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "dat/logiqx_writer.h"

namespace collection {

void for_each_missing_game(const dat::dat_list& dats, const std::vector<bool>& wanted,
                           const std::function<void(std::size_t game, std::span<const dat::dat_rom> roms)>& missing) {
    const std::vector<dat::dat_rom>& roms = dats.roms();
    // Moves through the ROMs once, so they must be sorted by game. It advances past the ROMs of
    // unwanted games too, or later games would find none. A game without ROMs gets an empty span.
    std::size_t next_rom = 0;
    for (std::size_t game = 0; game < dats.game_count(); ++game) {
        const std::size_t first_rom = next_rom;
        while (next_rom < roms.size() && roms[next_rom].game == game) ++next_rom;
        if (wanted[game]) missing(game, std::span(roms).subspan(first_rom, next_rom - first_rom));
    }
}

fixdat fixdat_of(const dat::dat_list& dats, const std::vector<bool>& wanted) {
    fixdat written;
    std::string names;
    for (const dat::dat_source& list : dats.lists()) names += (names.empty() ? "" : " + ") + list.name;
    // Lists A and B give "A + B (fixdat)", while the version is that of the first list alone.
    const std::optional<std::string> name = dat::xml_text(names + " (fixdat)");
    const std::optional<std::string> version = dat::xml_text(dats.lists().empty() ? "" : dats.lists().front().version);
    if (!name || !version)
        written.left_out.push_back("the header leaves out the lists' name or version: XML 1.0 cannot hold it");
    written.xml = dat::logiqx_start(name.value_or("fixdat"), version.value_or(""));
    // The games written, by their text's hash, as places in the fixdat.
    std::unordered_multimap<std::size_t, std::pair<std::size_t, std::size_t>> games_written;
    // Equal hashes only select candidates; the texts themselves are compared, so a collision drops
    // no game. Offsets are stored rather than views, because written.xml may move as it grows.
    const auto write_once = [&](const std::string& game_xml) {
        const std::size_t hash = std::hash<std::string>{}(game_xml);
        const auto [first, last] = games_written.equal_range(hash);
        for (auto at = first; at != last; ++at)
            if (std::string_view(written.xml).substr(at->second.first, at->second.second) == game_xml) return;
        // The offset is the text's length before the game is appended, so this has to come first.
        games_written.emplace(hash, std::pair(written.xml.size(), game_xml.size()));
        written.xml += game_xml;
    };
    for_each_missing_game(dats, wanted, [&](std::size_t game, std::span<const dat::dat_rom> roms) {
        if (const std::optional<std::string> xml = dat::logiqx_game(dats, game, roms))
            write_once(*xml);
        else
            written.left_out.push_back("the game '" + std::string(dats.game(game)) +
                                       "' is left out: XML 1.0 cannot hold a name of it (a control byte, or bytes "
                                       "that are no UTF-8)");
    });
    written.xml += dat::logiqx_end;
    return written;
}

}  // namespace collection
