/*
 * Checks a collection in two stages. First each image is read and matched against the lists, and
 * the result goes to the tally, the report and the listener, while the loose images that could be
 * read are gathered by file name with their save RAM codes. That map then serves the second stage,
 * which sorts the remaining files into companions and others and checks the saved games, so it has
 * to be complete before either starts.
 */
#include "report/verify_run.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "collection/companions.h"
#include "collection/image_reading.h"
#include "platform/path.h"

namespace report {
namespace {

using sram_codes = std::map<std::string, std::optional<std::uint8_t>>;  // by file, not archives' entries

// For each list that knows the image, whether it knows the file as it is under its name: a file
// is the list's by its name and its bytes, copier header included.
std::vector<std::pair<const dat::dat_rom*, bool>> named_in_each(const std::string& file,
                                                                const std::optional<std::string>& entry,
                                                                const digest::image_report& image,
                                                                const collection::dat_match& match,
                                                                const dat::dat_list& dats) {
    std::vector<std::pair<const dat::dat_rom*, bool>> named;
    // One result for each entry of match.roms, in the same order. Both tests must hold: a file
    // with the listed bytes under another name gives false.
    for (std::size_t i = 0; i < match.roms.size(); ++i)
        named.emplace_back(match.roms[i], collection::matched_as_file_is(match, i, image) &&
                                              collection::named_as_listed(file, entry, dats.name_of(*match.roms[i])));
    return named;
}

void other_files(const collection::folder_files& found, const sram_codes& images, collection::verify_tally& tally,
                 collection_report& report, const verify_listener& listen) {
    std::vector<std::string> image_files;
    for (const auto& [file, sram_code] : images) image_files.push_back(file);
    const std::vector<std::string> companions = collection::companions_among(found.not_images, image_files);
    // Companions are taken to be a part of not_images: ten such files with three companions count
    // as 7 and 3. Were they not, the unsigned difference could wrap.
    tally.count_other_files(found.not_images.size() - companions.size(), companions.size());
    tally.count_directories(found.passed_over, found.not_read);
    for (const std::string& other : found.not_images) {
        // The binary search needs companions in ascending order.
        const bool companion = std::binary_search(companions.begin(), companions.end(), other);
        report.add_file(other, companion ? "companion" : "not an image");
        listen.other_file(other, companion);
    }
}

void saves(const collection::folder_files& found, const sram_codes& images, collection::verify_tally& tally,
           collection_report& report, const verify_listener& listen) {
    for (const collection::save_finding& save : collection::check_saves(found.saves, images)) {
        report.add_save(save);
        // A claimed save goes into the report but is neither counted nor told to the listener.
        if (save.state == collection::save_state::claimed) continue;
        tally.count_save(save.state == collection::save_state::orphaned);
        listen.save(save);
    }
}

}  // namespace

platform::Status verify_run(const collection::folder_files& found, const verify_options& options,
                            const dat::dat_list& dats, collection::verify_tally& tally, collection_report& report,
                            const verify_listener& listen) {
    sram_codes images;
    const platform::Status read = collection::read_in_order(
        found.files, options.all, collection::locator_of(options.detect), options.own_process, listen.progress,
        [&](const std::string& file, const collection::verify_finding& finding) {
            const auto& [entry, image] = finding;
            const std::string path = collection::entry_path(file, entry);
            if (!image.status) {
                listen.unreadable(path, image.status);
                tally.count_unreadable();
                report.add_unreadable(path);
                return;
            }
            const collection::dat_match match = collection::find_match(dats, image);
            const auto named = named_in_each(file, entry, image, match, dats);
            tally.count(image, named);
            // A duplicate has already been counted as an image above; this adds to a separate
            // count.
            if (report.add_image(path, platform::split_path(file).directory, image, match.roms))
                tally.count_duplicate();
            // Unreadable images have returned before this point and archive entries are left out,
            // so neither can claim a save or a companion later.
            if (!entry) images.emplace(file, image.sram_code);
            // The struct holds references to this call's locals, so a listener that keeps an image
            // must copy what it needs. The flag is taken from the list of match.rom alone; a good
            // name in another list does not set it.
            listen.image({file, entry, image, match, std::any_of(named.begin(), named.end(), [&](const auto& in_list) {
                              return in_list.first == match.rom && in_list.second;
                          })});
        });
    // After a reader failure the map may lack images, and judging companions and saves by it would
    // give wrong results. What was already counted and reported stays.
    if (!read) return read;
    other_files(found, images, tally, report, listen);
    saves(found, images, tally, report, listen);
    return read;
}

}  // namespace report
