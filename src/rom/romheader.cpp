#include "rom/romheader.h"

#include <algorithm>

namespace loadermod {
namespace {

constexpr std::size_t titleat = 0;
constexpr std::size_t mapmodeat = 21;
constexpr std::size_t romtypeat = 22;
constexpr std::size_t romsizeat = 23;
constexpr std::size_t sramsizeat = 24;
constexpr std::size_t countryat = 25;
constexpr std::size_t licenseeat = 26;
constexpr std::size_t versionat = 27;
constexpr std::size_t complementat = 28;
constexpr std::size_t checksumat = 30;

}  // namespace

romheader readheader(const headerblock& block) {
    const auto& bytes = block.bytes;
    const auto byteat = [&](std::size_t at) { return static_cast<std::uint8_t>(bytes[at]); };
    romheader record;
    std::copy_n(bytes.begin() + titleat, record.title.size(), record.title.begin());
    record.mapmode = byteat(mapmodeat);
    record.romtype = byteat(romtypeat);
    record.romsize = byteat(romsizeat);
    record.sramsize = byteat(sramsizeat);
    record.country = byteat(countryat);
    record.licensee = byteat(licenseeat);
    record.version = byteat(versionat);
    std::copy_n(bytes.begin() + complementat, record.complement.size(), record.complement.begin());
    std::copy_n(bytes.begin() + checksumat, record.checksum.size(), record.checksum.begin());
    return record;
}

}  // namespace loadermod
