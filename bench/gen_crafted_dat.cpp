// Writes a dump list built to cost its reader more than lists in circulation do:
//   gen_crafted_dat entity BYTES FILE      an entity of BYTES spelt out 90 times in a game's name
//   gen_crafted_dat roms BYTES FILE        one game of BYTES of the shortest rom items
//   gen_crafted_dat tiny BYTES FILE        BYTES of the shortest games, one rom each
//   gen_crafted_dat attributes COUNT FILE  one rom tag of COUNT attributes
//   gen_crafted_dat lists COUNT DIR        COUNT small lists, one file each, to be zipped
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void write_entity(FILE* out, long bytes) {
    std::fputs("<!DOCTYPE datafile [<!ENTITY e \"", out);
    for (long i = 0; i < bytes; ++i) std::fputc('e', out);
    std::fputs("\">]>\n<datafile>\n<game name=\"", out);
    for (int i = 0; i < 90; ++i) std::fputs("&e;", out);
    std::fputs("\"><rom name=\"a\" size=\"1\"/></game>\n</datafile>\n", out);
}

void write_roms(FILE* out, long bytes) {
    const char* rom = "rom ( size 0 )\n";
    std::fputs("game ( name g\n", out);
    for (long written = 0; written < bytes; written += static_cast<long>(std::strlen(rom))) std::fputs(rom, out);
    std::fputs(")\n", out);
}

void write_tiny(FILE* out, long bytes) {
    const char* game = "game ( name g rom ( name r size 1 ) )\n";
    for (long written = 0; written < bytes; written += static_cast<long>(std::strlen(game))) std::fputs(game, out);
}

void write_attributes(FILE* out, long count) {
    std::fputs("<datafile><game name=\"g\"><rom name=\"r\" size=\"1\"", out);
    for (long i = 0; i < count; ++i) std::fprintf(out, " a%ld=\"\"", i);
    std::fputs("/></game></datafile>\n", out);
}

bool write_lists(const char* directory, long count) {
    for (long i = 0; i < count; ++i) {
        const std::string path = std::string(directory) + "/" + std::to_string(i) + ".dat";
        FILE* out = std::fopen(path.c_str(), "w");
        if (!out) return false;
        std::fprintf(out,
                     "clrmamepro ( name \"List %ld\" )\ngame ( name \"Game %ld\" rom ( name r size %ld crc %08lx ) )\n",
                     i, i, i + 1, i);
        if (std::fclose(out) != 0) return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string kind = argc == 4 ? argv[1] : "";
    void (*const write)(FILE*, long) = kind == "entity"       ? write_entity
                                       : kind == "roms"       ? write_roms
                                       : kind == "tiny"       ? write_tiny
                                       : kind == "attributes" ? write_attributes
                                                              : nullptr;
    if (!write && kind != "lists") {
        std::fprintf(stderr, "usage: gen_crafted_dat entity|roms|tiny|attributes|lists AMOUNT FILE|DIR\n");
        return 2;
    }
    const long amount = std::atol(argv[2]);
    if (!write) return write_lists(argv[3], amount) ? 0 : 1;
    FILE* out = std::fopen(argv[3], "w");
    if (!out) {
        std::perror(argv[3]);
        return 1;
    }
    write(out, amount);
    return std::fclose(out) == 0 ? 0 : 1;
}
