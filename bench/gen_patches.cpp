// The patching benchmark's files, and its floor.
//   gen_patches DIR: writes DIR/image.sfc (4 MiB) and a translation of it (about 15% of its bytes
//     changed, in runs), as DIR/translation.bps and DIR/translation.ips.
//   gen_patches floor IMAGE OUT: reads IMAGE, makes its CRC32 and SHA-1, writes OUT once and syncs
//     it, as the least a checked patch must do; prints the seconds it took.
#include <fcntl.h>
#include <openssl/evp.h>
#include <unistd.h>
#include <zlib.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <random>
#include <string>

#include "support/patch_builders.h"

namespace {

namespace make = patch_builders;

std::string read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void write(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// The runs where target differs from source, as (start, end).
template <typename Each>
void changed_runs(const std::string& source, const std::string& target, Each each) {
    for (std::size_t i = 0; i < target.size();) {
        if (source[i] == target[i]) {
            ++i;
            continue;
        }
        const std::size_t start = i;
        while (i < target.size() && source[i] != target[i] && i - start < 0xFFFF) ++i;
        each(start, i);
    }
}

int generate(const std::string& dir) {
    std::mt19937 random(42);
    std::string image(4 << 20, '\0');
    for (char& byte : image) byte = static_cast<char>(random() & 0xff);
    std::string target = image;
    // Runs of 16 to 80 bytes, about one in six of them changed, as a translation rewrites its text.
    for (std::size_t at = 0; at + 80 < target.size(); at += 16 + random() % 480)
        for (std::size_t i = at, end = at + 16 + random() % 64; i < end; ++i)
            target[i] = static_cast<char>(target[i] ^ static_cast<int>(1 + random() % 255));
    make::ips ips;
    make::bps bps;
    std::size_t written = 0;
    changed_runs(image, target, [&](std::size_t start, std::size_t end) {
        ips.record(static_cast<std::uint32_t>(start), std::string_view(target).substr(start, end - start));
        if (start > written) bps.source_read(start - written);
        bps.target_read(std::string_view(target).substr(start, end - start));
        written = end;
    });
    if (written < target.size()) bps.source_read(target.size() - written);
    write(dir + "/image.sfc", image);
    write(dir + "/translation.ips", ips.end());
    write(dir + "/translation.bps", bps.make(image, target));
    return 0;
}

int floor(const std::string& image_path, const std::string& out_path) {
    const auto start = std::chrono::steady_clock::now();
    const std::string image = read(image_path);
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(image.data()), static_cast<uInt>(image.size()));
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(image.data(), image.size(), digest, &length, EVP_sha1(), nullptr);
    const int fd = ::open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || ::write(fd, image.data(), image.size()) != static_cast<ssize_t>(image.size()) || ::fsync(fd) != 0)
        return 1;
    ::close(fd);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    std::printf("%.6f\n", took.count());
    std::fprintf(stderr, "crc32 %08lx, sha-1 begins %02x\n", crc, digest[0]);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2) return generate(argv[1]);
    if (argc == 4 && std::string(argv[1]) == "floor") return floor(argv[2], argv[3]);
    std::cerr << "usage: gen_patches DIR | gen_patches floor IMAGE OUT\n";
    return 2;
}
