/*
 * Reads an archive's DAT entries one at a time into a single buffer and passes each on as a view,
 * so a receiver must be done with the text before its callback returns.
 */
#include "dat/archive_lists.h"

#include "archive/archive_reader.h"
#include "dat/dat_limits.h"

namespace dat {

platform::Status archive_dats(
    const std::string& path, const std::function<void(std::uint64_t size)>& before_reading,
    const std::function<void(const std::string& entry, const platform::Status& status, std::string_view text)>& dat) {
    const archives::wanted_entries dats{"*.dat;*.xml", largest_dat, platform::Status::too_large(dat_too_large)};
    std::string text;
    return archives::for_each_entry(
        path, dats,
        [&](const std::string& name, std::uint64_t size, archive* reader) {
            // Told before the read, so the caller can make allowance for the entry first.
            before_reading(size);
            const platform::Status read = archives::read_entry(reader, size, text);
            dat(name, read, text);
            return read.ok();
        },
        [&](const std::string& name, const platform::Status& refused) { dat(name, refused, {}); });
}

}  // namespace dat
