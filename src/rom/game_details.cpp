/*
 * Turns a probed header into the texts and flags of the details panel. read_game_details probes
 * the file and passes the result to details_from together with a callback for the saved-game
 * lookup, so details_from itself needs no directory and also serves headers that were probed
 * elsewhere.
 */
#include "rom/game_details.h"

#include "platform/dir_search.h"
#include "platform/path.h"
#include "rom/header_probe.h"
#include "rom/romtypename.h"

namespace loadermod {
namespace {

bool saved_game_exists(const std::string& gamesdir, const std::string& rom_name,
                       platform::caseless_index& games_names) {
    return !platform::find_entry(gamesdir, saved_game_name(rom_name), platform::search_for::files, games_names).empty();
}

// Calls saved_game only for sizes 1 to 3; the other sizes have fixed texts and cost no directory
// search.
void set_sram_texts(game_details& details, std::uint8_t sramsize, const std::function<bool()>& saved_game) {
    if (sramsize == 0) {
        details.labssize = "NONE";
        details.labram = "No";
    } else if (sramsize >= 4) {
        details.labssize = "UNSURE";
        details.labram = "NO";
    } else {
        // Sizes 1, 2 and 3 give 16, 32 and 64 Kbits.
        details.labssize = std::to_string(8 << sramsize) + " Kbits";
        details.labram = saved_game() ? "Saved File Exists" : "No Saved File Exists";
    }
}

// The first match wins: the missing copier header is mentioned only when the title or the checksum
// pair speaks for a SNES image.
std::string warning_text(bool plausible, const header_location& location) {
    if (!plausible && !location.headerok) return "** WARNING **\r\nProbably not SNES";
    if (location.noheader) return "** WARNING **\r\nNO HEADER";
    return {};
}

}  // namespace

std::string saved_game_name(const std::string& rom_name) {
    // The dot stays, so "game.smc" becomes "game.srm"; a name of three characters or fewer becomes
    // just "srm".
    return (rom_name.size() > 3 ? rom_name.substr(0, rom_name.size() - 3) : std::string()) + "srm";
}

game_details read_game_details(const std::string& gamesdir, const std::string& name,
                               platform::caseless_index& games_names, const header_locator& locator) {
    // The callback holds references to the arguments, which is enough because details_from calls
    // it before returning and does not keep it.
    return details_from(probe_header(platform::join_path(gamesdir, name), locator),
                        [&] { return saved_game_exists(gamesdir, name, games_names); });
}

game_details details_from(const header_probe& probe, const std::function<bool()>& saved_game) {
    game_details details;
    details.status = probe.status;
    if (!probe.status) return details;

    details.headerok = probe.location.headerok;
    details.noheader = probe.location.noheader;
    details.header_offset = probe.header_offset();
    details.record = probe.record;
    details.chip_subtype = probe.chip_subtype;
    details.labtitle.assign(probe.record.title.begin(), probe.record.title.end());
    details.labtype = romtypename(probe.record.romtype);
    details.labsize = rom_size_text(probe.record.romsize, " MBits");
    set_sram_texts(details, probe.record.sramsize, saved_game);
    details.labwarn = warning_text(plausible_title(probe.record), probe.location);
    return details;
}

}  // namespace loadermod
