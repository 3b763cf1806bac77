#include "rom/findheader.h"

#include <array>
#include <string_view>

#include "rom/wordvalue.h"

namespace loadermod {
namespace {

constexpr std::int32_t validpair = 0xFFFF;
constexpr std::int32_t complementoffset = 0x1C;

struct probe {
    std::int32_t adjustment;
    bool noheader;
};

// LoROM and HiROM behind a copier header, then LoROM and HiROM without one.
constexpr std::array<probe, 4> probes{{{0, false}, {0x8000, false}, {-0x200, true}, {0x7E00, true}}};

}  // namespace

std::int32_t checkpair(platform::romfile& file, std::int32_t position) {
    std::array<char, 4> words{' ', ' ', ' ', ' '};
    file.readat(position, words);
    const std::string_view bytes(words.data(), words.size());
    return wordvalue(bytes.substr(0, 2)) ^ wordvalue(bytes.substr(2, 2));
}

headerlocation findheader(platform::romfile& file) {
    for (const probe& p : probes) {
        if (checkpair(file, headerbase + p.adjustment + complementoffset) == validpair)
            return {p.adjustment, true, p.noheader};
    }
    return {};
}

}  // namespace loadermod
