/*
 * Names a cartridge type byte by looking for an exact match in a small table.
 */
#include "rom/romtypename.h"

#include <array>
#include <utility>

namespace loadermod {

std::string romtypename(std::uint8_t romtype) {
    static constexpr std::array<std::pair<std::uint8_t, const char*>, 9> names{{
        {0x00, "ROM Only"},
        {0x01, "ROM and RAM"},
        {0x02, "ROM and Save RAM"},
        {0x03, "ROM and DSP1 chip"},
        {0x04, "ROM, RAM and DSP1 chip"},
        {0x05, "ROM, Save RAM and DSP1 chip"},
        {0x13, "ROM and Super FX chip"},
        {0xE3, "ROM, RAM and GameBoy data"},
        {0xF6, "ROM and DSP2 chip"},
    }};
    for (const auto& [value, name] : names)
        if (value == romtype) return name;
    // Bytes are not split into chip and memory bits, so 0x15 ends here although 0x13 has a name.
    return "NOT KNOWN";
}

}  // namespace loadermod
