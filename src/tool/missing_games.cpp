/*
 * Goes through the games that were not found and writes them as an XML DAT. fixdat_of writes the
 * header, then lets for_each_missing_game hand it each missing game, which game_xml turns into an
 * element, with xml_text writing the names. A name that XML cannot hold costs that game, or that
 * part of the header, and a line in left_out says so, while the rest is still written.
 */
#include "tool/missing_games.h"

#include <optional>

#include "text/utf8.h"

namespace tool {
namespace {

// A text in XML: the five specials and the blanks that a reader would fold (tab, line feed,
// carriage return) as references, so that it reads back exactly; nullopt where it holds what XML
// 1.0 cannot (another control byte, U+FFFE or U+FFFF, bytes that are no UTF-8).
std::optional<std::string> xml_text(std::string_view text) {
    std::string xml;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = text::utf8_length(text, at);
        // A length of 0 means that no well-formed character starts here; going on would also leave
        // at where it is and never end the loop.
        if (length == 0) return std::nullopt;
        const std::uint32_t code = text::utf8_code(text.substr(at, length));
        // Refuses by code, as these characters are well-formed UTF-8: 0x0B ends here, while 0x09,
        // 0x0A and 0x0D go on to the switch.
        if ((code < 0x20 && code != '\t' && code != '\n' && code != '\r') || code == 0xFFFE || code == 0xFFFF)
            return std::nullopt;
        switch (code) {
            case '\t':
                xml += "&#9;";
                break;
            case '\n':
                xml += "&#10;";
                break;
            case '\r':
                xml += "&#13;";
                break;
            case '&':
                xml += "&amp;";
                break;
            case '<':
                xml += "&lt;";
                break;
            case '>':
                xml += "&gt;";
                break;
            case '"':
                xml += "&quot;";
                break;
            case '\'':
                xml += "&apos;";
                break;
            default:
                // Copies all bytes of the character at once, so one of two bytes is never split.
                xml.append(text.substr(at, length));
        }
        at += length;
    }
    return xml;
}

// A game as the fixdat gives it, or nullopt where a name of it cannot be written in XML.
std::optional<std::string> game_xml(const dat::dat_list& dats, std::size_t game, std::span<const dat::dat_rom> roms) {
    const std::optional<std::string> game_name = xml_text(dats.game(game));
    if (!game_name) return std::nullopt;
    std::string xml = "\t<game name=\"" + *game_name + "\">\n\t\t<description>" + *game_name + "</description>\n";
    for (const dat::dat_rom& rom : roms) {
        const std::optional<std::string> rom_name = xml_text(dats.name_of(rom));
        // One name that cannot be written drops the whole game, rather than giving it with a ROM
        // missing.
        if (!rom_name) return std::nullopt;
        xml += "\t\t<rom name=\"" + *rom_name + "\" size=\"" + std::to_string(rom.size) + "\"";
        // A checksum without a text gets no attribute at all, instead of an empty one.
        if (const auto crc32 = dat::crc32_text(rom)) xml += " crc=\"" + *crc32 + "\"";
        if (const auto sha1 = dat::sha1_text(rom)) xml += " sha1=\"" + *sha1 + "\"";
        xml += "/>\n";
    }
    return xml + "\t</game>\n";
}

}  // namespace

void for_each_missing_game(const dat::dat_list& dats, const std::vector<bool>& found,
                           const std::function<void(std::size_t game, std::span<const dat::dat_rom> roms)>& missing) {
    const std::vector<dat::dat_rom>& roms = dats.roms();
    std::size_t next_rom = 0;
    for (std::size_t game = 0; game < dats.game_count(); ++game) {
        // One pass serves all games, so the ROMs have to be sorted by game. With ROMs of games 0,
        // 0 and 2, game 0 takes the first two, game 1 gets an empty span and game 2 the third.
        const std::size_t first_rom = next_rom;
        while (next_rom < roms.size() && roms[next_rom].game == game) ++next_rom;
        // found needs an element for each game, as the index is not checked. A found game's ROMs
        // have been stepped over by now, so the next game starts at its own.
        if (!found[game]) missing(game, std::span(roms).subspan(first_rom, next_rom - first_rom));
    }
}

fixdat fixdat_of(const dat::dat_list& dats, const std::vector<bool>& found) {
    fixdat written;
    std::string names;
    // Lists "A" and "B" give "A + B", and the header's name becomes "A + B (fixdat)".
    for (const dat::dat_source& list : dats.lists()) names += (names.empty() ? "" : " + ") + list.name;
    const std::optional<std::string> name = xml_text(names + " (fixdat)");
    const std::optional<std::string> version = xml_text(dats.lists().empty() ? "" : dats.lists().front().version);
    // One line covers both, but each falls back alone: the name to "fixdat", the version to an
    // empty text.
    if (!name || !version)
        written.left_out.push_back("the header leaves out the lists' name or version: XML 1.0 cannot hold it");
    written.xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE datafile PUBLIC \"-//Logiqx//DTD ROM Management Datafile//EN\" "
        "\"http://www.logiqx.com/Dats/datafile.dtd\">\n"
        "<datafile>\n\t<header>\n\t\t<name>" +
        name.value_or("fixdat") + "</name>\n\t\t<description>" + name.value_or("fixdat") +
        "</description>\n\t\t<version>" + version.value_or("") + "</version>\n\t</header>\n";
    for_each_missing_game(dats, found, [&](std::size_t game, std::span<const dat::dat_rom> roms) {
        if (const std::optional<std::string> xml = game_xml(dats, game, roms))
            written.xml += *xml;
        else
            written.left_out.push_back("the game '" + std::string(dats.game(game)) +
                                       "' is left out: XML 1.0 cannot hold a name of it (a control byte, or bytes "
                                       "that are no UTF-8)");
    });
    written.xml += "</datafile>\n";
    return written;
}

}  // namespace tool
