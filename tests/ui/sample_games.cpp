// Writes a small collection into a folder, for the tests and tours that run the real loader:
// seven proper images (one with a saved game), one file that is no image, and a subfolder.
#include <filesystem>
#include <iostream>
#include <string>

#include "support/fixtures.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: sample_games FOLDER\n";
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder / "more");
    for (const char* name : {"alpha", "bravo", "charlie", "hilda", "india", "juliet", "kilo"}) {
        std::string title = name;
        for (char& c : title) c = static_cast<char>(c - 'a' + 'A');
        title.resize(21, ' ');
        fixtures::rom_image{.title = title}.writeto((folder / (std::string(name) + ".sfc")).string());
    }
    fixtures::write_file((folder / "hilda.srm").string(), std::string(0x2000, '\0'));
    fixtures::write_file((folder / "zulu.smc").string(), std::string(0x8200, '\x01'));
    return 0;
}
