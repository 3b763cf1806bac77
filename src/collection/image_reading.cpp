/*
 * Reads image files and archives on several threads and passes what they find to the caller in the
 * order of the files. Each thread runs verify_one on one file, which reports a single finding for
 * a plain image or one for each image of an archive. The findings go through a shared
 * shown_in_order, which calls show and progress.
 */
#include "collection/image_reading.h"

#include <algorithm>
#include <thread>

#include "archive/archive_digests.h"
#include "archive/archive_limits.h"
#include "archive/archive_reader.h"
#include "parallel/ordered_parallel.h"
#include "parallel/shown_in_order.h"
#include "platform/dir_search.h"
#include "platform/memory_limit.h"
#include "platform/path.h"
#include "rom/games_list.h"
#include "text/file_pattern.h"

namespace collection {
namespace {

// A Satellaview or Sufami Turbo image has a header of its own, which is not judged: its checksum
// is none, and it gives no save-RAM size.
digest::image_report judged_by_name(const std::string& name, digest::image_report image) {
    // Built once, at the first call, even when several reader threads arrive together.
    static const text::file_pattern satellites(rom::satellite_pattern);
    if (satellites.matches(platform::split_path(name).name)) {
        image.checksum = digest::checksum_state::none;
        image.sram_code.reset();
    }
    return image;
}

void verify_one(const std::string& file, bool all, const loadermod::header_locator& locator,
                const std::function<void(verify_finding)>& found) {
    // A directory named like an archive is not opened as one.
    if (!archives::is_archive_name(file) || platform::is_existing_directory(file)) {
        found({std::nullopt, judged_by_name(file, digest::verify_file(file, locator))});
        return;
    }
    const platform::Status archive =
        archives::verify_archive(file, all, locator, [&](const std::string& entry, const digest::image_report& image) {
            found({entry, judged_by_name(entry, image)});
        });
    // Entries read before the failure have already been reported; the failure follows them as a
    // finding without an entry.
    if (!archive) {
        digest::image_report stopped;
        stopped.status = archive;
        found({std::nullopt, stopped});
    }
}

}  // namespace

const loadermod::header_locator& locator_of(bool detect) {
    return detect ? loadermod::scored_places() : loadermod::four_probes();
}

void limit_memory(unsigned readers) {
    constexpr std::uint64_t spare = std::uint64_t{1} << 30;
    platform::limit_data_memory(spare + readers * archives::archive_reader_memory);
}

std::string entry_path(const std::string& file, const std::optional<std::string>& entry) {
    return entry ? file + ':' + *entry : file;
}

platform::Status read_in_order(const std::vector<std::string>& files, bool all,
                               const loadermod::header_locator& locator, bool limit_memory,
                               const std::function<void(std::size_t shown, std::size_t total)>& progress,
                               const std::function<void(const std::string& file, const verify_finding&)>& show) {
    // hardware_concurrency may return 0 where the count is unknown, so at least two readers are
    // asked for.
    const unsigned readers = std::max(2u, std::thread::hardware_concurrency());
    // The parameter hides the function of the same name, hence the qualified call. It comes before
    // the readers start.
    if (limit_memory) collection::limit_memory(readers);
    parallel::shown_in_order<verify_finding> findings(
        [&](std::size_t i, const verify_finding& finding) { show(files[i], finding); },
        [&](std::size_t i) { progress(i + 1, files.size()); });
    // The bool results carry nothing, as the findings travel through findings. An archive that
    // fails is a finding too and does not end up in the returned status.
    return parallel::ordered_parallel<bool>(
               files.size(), readers,
               [&](std::size_t i) {
                   verify_one(files[i], all, locator,
                              [&](verify_finding finding) { findings.add(i, std::move(finding)); });
                   // Must follow the last add for this file, since it tells that no more findings
                   // of it will come.
                   findings.finish(i);
                   return true;
               },
               [](std::size_t, bool) { return true; })
        .failure;
}

}  // namespace collection
