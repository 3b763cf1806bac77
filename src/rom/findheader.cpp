#include "rom/findheader.h"

#include "rom/wordvalue.h"

namespace loadermod {
namespace {

constexpr std::int32_t valid_pair = 0xFFFF;
constexpr std::size_t pair_at = 0x1C;

struct probe {
    std::int32_t adjustment;
    bool noheader;
};

// LoROM and HiROM behind a copier header, then LoROM and HiROM without one.
constexpr std::array<probe, 4> probes{{{0, false}, {0x8000, false}, {-0x200, true}, {0x7E00, true}}};

header_block read_block(const byte_reader& read_at, std::int64_t offset) {
    header_block block;
    block.available = read_at(offset, block.bytes);
    return block;
}

// The pair's four bytes as two texts that start as blanks and take the bytes that exist.
std::array<char, 4> pair_bytes(const header_block& block) {
    std::array<char, 4> pair{' ', ' ', ' ', ' '};
    for (std::size_t i = 0; i < pair.size() && pair_at + i < block.available; ++i) pair[i] = block.bytes[pair_at + i];
    return pair;
}

}  // namespace

std::int32_t checkpair(std::string_view complement_and_checksum) {
    return wordvalue(complement_and_checksum.substr(0, 2)) ^ wordvalue(complement_and_checksum.substr(2, 2));
}

header_location findheader(platform::rom_file& file) {
    return findheader([&](std::int64_t offset, std::span<char> buffer) { return file.read_at(offset, buffer); });
}

header_location findheader(const byte_reader& read_at) {
    header_block first;
    for (std::size_t i = 0; i < probes.size(); ++i) {
        header_block block = read_block(read_at, header_base + probes[i].adjustment);
        const std::array<char, 4> pair = pair_bytes(block);
        if (checkpair(std::string_view(pair.data(), pair.size())) == valid_pair)
            return {probes[i].adjustment, true, probes[i].noheader, block};
        if (i == 0) first = block;
    }
    return {0, false, false, first};
}

}  // namespace loadermod
