// Writes a synthetic collection: count files in a directory, half of them named like SNES images
// (sparse images of 64 KiB to 4 MiB, LoROM or HiROM, with or without a copier header, some with
// no header at all), half of them other files.
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

namespace {

// Failures end the whole program with status 1. Each random value is drawn in a statement of its
// own, so the order of draws is fixed; adding or moving one changes every later image.
void write_image(const std::string& path, std::mt19937& random) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) {
        std::perror(path.c_str());
        std::exit(1);
    }
    // The shift runs from 0 to 6, and 64 KiB << 6 is 4 MiB.
    const off_t size = off_t(64 * 1024) << (random() % 7);  // 64 KiB .. 4 MiB
    const bool copier = random() % 2;
    const bool hirom = random() % 2;
    const bool image = random() % 8 != 0;
    // Growing the empty file by truncation leaves a hole that reads as zeros, so the data written
    // below is all that needs storing.
    if (::ftruncate(fd, size + (copier ? 512 : 0)) != 0) std::exit(1);
    if (image) {
        std::array<unsigned char, 32> header{};
        const std::string title = "GAME " + std::to_string(random() % 100000);
        // The longest title, "GAME 99999", has 10 characters; spaces fill the rest of the 21
        // bytes.
        for (std::size_t i = 0; i < 21; ++i) header[i] = i < title.size() ? static_cast<unsigned char>(title[i]) : ' ';
        header[22] = static_cast<unsigned char>(random() % 6);
        header[23] = static_cast<unsigned char>(8 + random() % 5);
        header[24] = static_cast<unsigned char>(random() % 4);
        const unsigned checksum = random() & 0xFFFF;
        // The complement and then the checksum go in low byte first. Checksum 0x1234 gives CB ED
        // 34 12, and CBED ^ 3412 is FFFF, the test by which probe in bench/floor.c knows a header.
        header[28] = static_cast<unsigned char>(~checksum & 0xFF);
        header[29] = static_cast<unsigned char>((~checksum >> 8) & 0xFF);
        header[30] = static_cast<unsigned char>(checksum & 0xFF);
        header[31] = static_cast<unsigned char>(checksum >> 8);
        // With the copier's 512 bytes the places become 0x101C0 and 0x81C0, so these are the four
        // positions that probe reads. Even the smallest image has room for the 32 bytes at each.
        const off_t at = (hirom ? 0xFFC0 : 0x7FC0) + (copier ? 512 : 0);
        if (::pwrite(fd, header.data(), header.size(), at) != static_cast<ssize_t>(header.size())) std::exit(1);
    } else {
        // The text is 26 bytes long, so bytes 28 to 31 of the block stay zero and the checksum
        // test fails there, as it does in the holes at the other positions.
        const char junk[] = "this is not an SNES image\n";
        if (::pwrite(fd, junk, sizeof junk - 1, 0x81C0) < 0) std::exit(1);
    }
    ::close(fd);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: gencollection DIR COUNT\n");
        return 2;
    }
    const std::string directory = argv[1];
    const long count = std::atol(argv[2]);
    // The fixed seed makes runs repeatable: the same COUNT gives the same files, and a larger one
    // only adds to them.
    std::mt19937 random(12345);
    const std::array<const char*, 4> rom_extensions{".smc", ".sfc", ".fig", ".swc"};
    const std::array<const char*, 3> other_extensions{".txt", ".zip", ".png"};
    for (long i = 0; i < count; ++i) {
        const std::string stem = directory + "/Game " + std::to_string(i);
        if (i % 2 == 0) {
            // Halving i steps through all four extensions: 0, 2, 4, 6 give .smc, .sfc, .fig, .swc.
            // Even values of i itself would reach just two of them.
            write_image(stem + rom_extensions[static_cast<std::size_t>(i / 2) % rom_extensions.size()], random);
        } else {
            const int fd =
                ::open((stem + other_extensions[static_cast<std::size_t>(i / 2) % other_extensions.size()]).c_str(),
                       O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (fd < 0 || ::write(fd, "other\n", 6) != 6) return 1;
            ::close(fd);
        }
    }
    return 0;
}
