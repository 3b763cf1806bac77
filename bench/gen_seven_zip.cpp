// Writes a 7z archive of PAIRS pairs of blocks: a small image, then a block whose dictionary is
// too large to be unpacked, which a reader that has read data must open the archive afresh to
// pass over.
//   gen_seven_zip PAIRS FILE
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "archive/hand_built_archives.h"

int main(int argc, char** argv) {
    if (argc != 3 || std::atol(argv[1]) <= 0) {
        std::fprintf(stderr, "usage: gen_seven_zip PAIRS FILE\n");
        return 2;
    }
    const long pairs = std::atol(argv[1]);
    std::vector<hand_built::seven_zip_block> blocks;
    for (long i = 0; i < pairs; ++i) {
        blocks.push_back({"image" + std::to_string(i) + ".smc", std::string(4096, static_cast<char>(i))});
        blocks.push_back({"refused" + std::to_string(i) + ".bin", std::string(64, 'x'), 128U << 20, true});
    }
    std::ofstream out(argv[2], std::ios::binary);
    out << hand_built::seven_zip(blocks);
    if (!out.flush()) {
        std::perror(argv[2]);
        return 1;
    }
    return 0;
}
