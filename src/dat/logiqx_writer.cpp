/*
 * Builds Logiqx XML as strings, for a caller to join in order: logiqx_start, one logiqx_game for
 * each game, then logiqx_end, which closes the datafile element that logiqx_start leaves open.
 * Names of games and ROMs go through xml_text here, while logiqx_start inserts its arguments as
 * they are.
 */
#include "dat/logiqx_writer.h"

#include <cstdint>

#include "text/utf8.h"

namespace dat {

// Walks the text one UTF-8 sequence at a time and gives up at the first that XML cannot hold, so
// no partial text is returned. For example, A&B becomes A&amp;B.
std::optional<std::string> xml_text(std::string_view text) {
    std::string xml;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = text::utf8_length(text, at);
        // A length of 0 marks bytes that are no UTF-8; it must be caught here, as at would
        // otherwise never advance.
        if (length == 0) return std::nullopt;
        const std::uint32_t code = text::utf8_code(text.substr(at, length));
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
                // Copies the whole sequence, so characters of several bytes stay intact.
                xml.append(text.substr(at, length));
        }
        at += length;
    }
    return xml;
}

// One name that XML cannot hold, the game's or a ROM's, drops the whole game rather than leaving a
// ROM out of it.
std::optional<std::string> logiqx_game(const dat_list& dats, std::size_t game, std::span<const dat_rom> roms) {
    const std::optional<std::string> game_name = xml_text(dats.game(game));
    if (!game_name) return std::nullopt;
    std::string xml = "\t<game name=\"" + *game_name + "\">\n\t\t<description>" + *game_name + "</description>\n";
    for (const dat_rom& rom : roms) {
        const std::optional<std::string> rom_name = xml_text(dats.name_of(rom));
        if (!rom_name) return std::nullopt;
        xml += "\t\t<rom name=\"" + *rom_name + "\" size=\"" + std::to_string(rom.size) + "\"";
        // A digest that the list does not give is left out altogether, not written as an empty
        // attribute.
        if (const auto crc32 = crc32_text(rom)) xml += " crc=\"" + *crc32 + "\"";
        if (!dats.md5_of(rom).empty()) xml += " md5=\"" + std::string(dats.md5_of(rom)) + "\"";
        if (const auto sha1 = sha1_text(rom)) xml += " sha1=\"" + *sha1 + "\"";
        if (!dats.sha256_of(rom).empty()) xml += " sha256=\"" + std::string(dats.sha256_of(rom)) + "\"";
        xml += "/>\n";
    }
    return xml + "\t</game>\n";
}

std::string logiqx_start(std::string_view name, std::string_view version) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE datafile PUBLIC \"-//Logiqx//DTD ROM Management Datafile//EN\" "
           "\"http://www.logiqx.com/Dats/datafile.dtd\">\n"
           "<datafile>\n\t<header>\n\t\t<name>" +
           std::string(name) + "</name>\n\t\t<description>" + std::string(name) + "</description>\n\t\t<version>" +
           std::string(version) + "</version>\n\t</header>\n";
}

}  // namespace dat
