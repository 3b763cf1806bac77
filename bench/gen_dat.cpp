// Writes a dump list of GAMES games in Logiqx XML or clrmamepro text, shaped as the lists in
// circulation are (each title in three regions; a description, one rom with size, CRC32, MD5 and
// SHA-1): about 250 bytes a game.
//   gen_dat xml|text GAMES FILE
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

int main(int argc, char** argv) {
    if (argc != 4 || (std::strcmp(argv[1], "xml") != 0 && std::strcmp(argv[1], "text") != 0)) {
        std::fprintf(stderr, "usage: gen_dat xml|text GAMES FILE\n");
        return 2;
    }
    const bool xml = std::strcmp(argv[1], "xml") == 0;
    const long games = std::atol(argv[2]);
    FILE* out = std::fopen(argv[3], "w");
    if (!out) {
        std::perror(argv[3]);
        return 1;
    }
    std::mt19937_64 random(7);
    const auto hex = [&](int digits) {
        static char text[41];
        for (int i = 0; i < digits; ++i) text[i] = "0123456789abcdef"[random() % 16];
        text[digits] = '\0';
        return text;
    };
    if (xml)
        std::fprintf(out,
                     "<?xml version=\"1.0\"?>\n<datafile>\n\t<header>\n\t\t<name>Bench</name>\n"
                     "\t\t<version>1</version>\n\t</header>\n");
    else
        std::fprintf(out, "clrmamepro (\n\tname \"Bench\"\n\tversion 1\n)\n\n");
    for (long g = 0; g < games; ++g) {
        // Each title in three regions, as the lists give most games, some of them revised.
        char name[64];
        std::snprintf(name, sizeof name, "Game Title %06ld (%s)%s", g / 3,
                      g % 3 == 0   ? "USA"
                      : g % 3 == 1 ? "Europe"
                                   : "Japan",
                      g % 7 == 0 ? " (Rev 1)" : "");
        const std::uint64_t size = std::uint64_t{1} << (17 + g % 6);
        char crc[9], md5[33], sha1[41];
        std::strcpy(crc, hex(8));
        std::strcpy(md5, hex(32));
        std::strcpy(sha1, hex(40));
        if (xml)
            std::fprintf(out,
                         "\t<game name=\"%s\">\n\t\t<description>%s</description>\n\t\t<rom name=\"%s.sfc\" "
                         "size=\"%" PRIu64 "\" crc=\"%s\" md5=\"%s\" sha1=\"%s\"/>\n\t</game>\n",
                         name, name, name, size, crc, md5, sha1);
        else
            std::fprintf(out,
                         "game (\n\tname \"%s\"\n\tdescription \"%s\"\n\trom ( name \"%s.sfc\" size %" PRIu64
                         " crc %s md5 %s sha1 %s )\n)\n\n",
                         name, name, name, size, crc, md5, sha1);
    }
    if (xml) std::fprintf(out, "</datafile>\n");
    return std::fclose(out) == 0 ? 0 : 1;
}
