#include "tool/missing_games.h"

#include "text/utf8.h"

namespace tool {
namespace {

// A text in XML: the five specials as references, and what XML cannot hold (a control byte, bytes
// that are no UTF-8) as U+FFFD, so that any XML reader takes the list.
std::string xml_text(std::string_view text) {
    std::string xml;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = text::utf8_length(text, at);
        const auto c = static_cast<unsigned char>(text[at]);
        if (length == 0 || (c < 0x20 && c != '\t' && c != '\n' && c != '\r')) {
            text::append_utf8(xml, 0xFFFD);
            at += length == 0 ? 1 : length;
            continue;
        }
        switch (c) {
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
                xml.append(text.substr(at, length));
        }
        at += length;
    }
    return xml;
}

}  // namespace

void for_each_missing_game(
    const verify::dat_list& dats, const std::vector<bool>& found,
    const std::function<void(std::size_t game, std::span<const verify::dat_rom> roms)>& missing) {
    const std::vector<verify::dat_rom>& roms = dats.roms();
    std::size_t next_rom = 0;
    for (std::size_t game = 0; game < dats.game_count(); ++game) {
        const std::size_t first_rom = next_rom;
        while (next_rom < roms.size() && roms[next_rom].game == game) ++next_rom;
        if (!found[game]) missing(game, std::span(roms).subspan(first_rom, next_rom - first_rom));
    }
}

std::string fixdat_text(const verify::dat_list& dats, const std::vector<bool>& found) {
    std::string names;
    for (const verify::dat_source& list : dats.lists()) names += (names.empty() ? "" : " + ") + list.name;
    const std::string name = xml_text(names + " (fixdat)");
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE datafile PUBLIC \"-//Logiqx//DTD ROM Management Datafile//EN\" "
        "\"http://www.logiqx.com/Dats/datafile.dtd\">\n"
        "<datafile>\n\t<header>\n\t\t<name>" +
        name + "</name>\n\t\t<description>" + name + "</description>\n\t\t<version>" +
        xml_text(dats.lists().empty() ? "" : dats.lists().front().version) + "</version>\n\t</header>\n";
    for_each_missing_game(dats, found, [&](std::size_t game, std::span<const verify::dat_rom> roms) {
        const std::string game_name = xml_text(dats.game(game));
        xml += "\t<game name=\"" + game_name + "\">\n\t\t<description>" + game_name + "</description>\n";
        for (const verify::dat_rom& rom : roms) {
            xml += "\t\t<rom name=\"" + xml_text(dats.name_of(rom)) + "\" size=\"" + std::to_string(rom.size) + "\"";
            if (const auto crc32 = verify::crc32_text(rom)) xml += " crc=\"" + *crc32 + "\"";
            if (const auto sha1 = verify::sha1_text(rom)) xml += " sha1=\"" + *sha1 + "\"";
            xml += "/>\n";
        }
        xml += "\t</game>\n";
    });
    return xml + "</datafile>\n";
}

}  // namespace tool
