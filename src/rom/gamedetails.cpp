/*
 * Reads one game's header and fills in the details panel's texts and flags. readgamedetails probes
 * the file, stops there if that failed, and otherwise derives each text from the record, with the
 * games directory searched for a saved game only when the save RAM size calls for it.
 */
#include "rom/gamedetails.h"

#include "platform/dirsearch.h"
#include "platform/path.h"
#include "rom/headerprobe.h"
#include "rom/romtypename.h"

namespace loadermod {
namespace {

bool savedgameexists(const std::string& gamesdir, const std::string& romname, platform::caselessindex& gamesnames) {
    return !platform::findentry(gamesdir, savedgamename(romname), platform::searchfor::files, gamesnames).empty();
}

// Size 0 means no save RAM and 4 or more is not trusted; just 1 to 3 lead to a search for the
// saved game.
void setsramtexts(gamedetails& details, std::uint8_t sramsize, const std::string& gamesdir, const std::string& name,
                  platform::caselessindex& gamesnames) {
    if (sramsize == 0) {
        details.labssize = "NONE";
        details.labram = "No";
    } else if (sramsize >= 4) {
        details.labssize = "UNSURE";
        details.labram = "NO";
    } else {
        // The shift doubles with each step: size 1 is 16 Kbits, size 3 is 64.
        details.labssize = std::to_string(8 << sramsize) + " Kbits";
        details.labram = savedgameexists(gamesdir, name, gamesnames) ? "Saved File Exists" : "No Saved File Exists";
    }
}

// Order matters: an image with neither a plausible title nor a valid pair gets the stronger
// warning, even if noheader is set too.
std::string warningtext(bool plausible, const headerlocation& location) {
    if (!plausible && !location.headerok) return "** WARNING **\r\nProbably not SNES";
    if (location.noheader) return "** WARNING **\r\nNO HEADER";
    return {};
}

}  // namespace

std::string savedgamename(const std::string& romname) {
    // Cuts three characters whatever they are, so "game.sfc" gives "game.srm", while "game.1"
    // gives "gamsrm".
    return (romname.size() > 3 ? romname.substr(0, romname.size() - 3) : std::string()) + "srm";
}

gamedetails readgamedetails(const std::string& gamesdir, const std::string& name, platform::caselessindex& gamesnames) {
    gamedetails details;
    const headerprobe probe = probeheader(platform::joinpath(gamesdir, name));
    details.status = probe.status;
    // The status is already stored, so the caller gets the failure with the texts still empty.
    if (!probe.status) return details;

    details.headerok = probe.location.headerok;
    details.noheader = probe.location.noheader;
    details.headeroffset = probe.headeroffset();
    details.labtitle.assign(probe.record.title.begin(), probe.record.title.end());
    details.labtype = romtypename(probe.record.romtype);
    details.labsize = romsizetext(probe.record.romsize, " MBits");
    setsramtexts(details, probe.record.sramsize, gamesdir, name, gamesnames);
    details.labwarn = warningtext(plausibletitle(probe.record), probe.location);
    return details;
}

}  // namespace loadermod
