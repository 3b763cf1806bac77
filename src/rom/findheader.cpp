#include "rom/findheader.h"

#include "rom/wordvalue.h"

namespace loadermod {
namespace {

constexpr std::int32_t validpair = 0xFFFF;
constexpr std::size_t pairat = 0x1C;

struct probe {
    std::int32_t adjustment;
    bool noheader;
};

// LoROM and HiROM behind a copier header, then LoROM and HiROM without one.
constexpr std::array<probe, 4> probes{{{0, false}, {0x8000, false}, {-0x200, true}, {0x7E00, true}}};

headerblock readblock(platform::romfile& file, std::int64_t offset) {
    headerblock block;
    block.available = file.readat(offset, block.bytes);
    return block;
}

// The pair's four bytes as two texts that start as blanks and take the bytes that exist.
std::array<char, 4> pairbytes(const headerblock& block) {
    std::array<char, 4> pair{' ', ' ', ' ', ' '};
    for (std::size_t i = 0; i < pair.size() && pairat + i < block.available; ++i) pair[i] = block.bytes[pairat + i];
    return pair;
}

}  // namespace

std::int32_t checkpair(std::string_view complementandchecksum) {
    return wordvalue(complementandchecksum.substr(0, 2)) ^ wordvalue(complementandchecksum.substr(2, 2));
}

headerlocation findheader(platform::romfile& file) {
    headerblock first;
    for (std::size_t i = 0; i < probes.size(); ++i) {
        headerblock block = readblock(file, headerbase + probes[i].adjustment);
        const std::array<char, 4> pair = pairbytes(block);
        if (checkpair(std::string_view(pair.data(), pair.size())) == validpair)
            return {probes[i].adjustment, true, probes[i].noheader, block};
        if (i == 0) first = block;
    }
    return {0, false, false, first};
}

}  // namespace loadermod
