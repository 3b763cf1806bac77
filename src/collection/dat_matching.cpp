/*
 * Ties images to the rows of the loaded dump lists. An image may be known by its own digests or by
 * those of the whole file with its copier header; both lookups are merged into one row per list,
 * and one of these rows is chosen to speak for the image. The small predicates then read that
 * result to judge headers and names. Loading comes first, since a match points at ROMs that the
 * lists own.
 */
#include "collection/dat_matching.h"

#include <algorithm>
#include <set>
#include <utility>

#include "platform/memory_limit.h"
#include "platform/path.h"
#include "platform/regular_file.h"

namespace collection {

std::string_view listed_base_name(std::string_view path) {
    const auto separator = path.find_last_of("/\\");
    return separator == std::string_view::npos ? path : path.substr(separator + 1);
}

const char* part_word(matched_part part) { return part == matched_part::file ? "file" : "image"; }

dat_match find_match(const dat::dat_list& dats, const digest::image_report& image) {
    // The image's size leaves the copier header out, so the lookup for the whole file adds it
    // back.
    const std::vector<const dat::dat_rom*> of_image = dats.matches(image.digests, image.size);
    const std::vector<const dat::dat_rom*> of_file =
        image.file_digests ? dats.matches(*image.file_digests, image.size + digest::copier_header_size)
                           : std::vector<const dat::dat_rom*>{};
    dat_match match;
    // Both are in the lists' order, one ROM a list at most: merged, the file's first where a list
    // has both.
    auto image_at = of_image.begin(), file_at = of_file.begin();
    // With the image in lists 0 and 2 and the file in lists 1 and 2, the result is image, file,
    // file: in list 2 the image's row is stepped over, so that the list is not counted twice.
    while (image_at != of_image.end() || file_at != of_file.end()) {
        const bool take_file = file_at != of_file.end() &&
                               (image_at == of_image.end() || dats.list_of(**file_at) <= dats.list_of(**image_at));
        if (take_file && image_at != of_image.end() && dats.list_of(**file_at) == dats.list_of(**image_at)) ++image_at;
        match.roms.push_back(take_file ? *file_at++ : *image_at++);
        match.matched_by.push_back(take_file ? matched_part::file : matched_part::image);
    }
    if (match.roms.empty()) return match;
    // Without a copier header the first row passes at once. With one, the first row matched by the
    // whole file is taken: index 1 in the example above. If there is none, the first row stands
    // in.
    std::size_t primary = 0;
    while (primary < match.roms.size() && !matched_as_file_is(match, primary, image)) ++primary;
    if (primary == match.roms.size()) primary = 0;
    match.rom = match.roms[primary];
    match.matched = match.matched_by[primary];
    return match;
}

// The index must be one of match.roms; it is not checked.
bool matched_as_file_is(const dat_match& match, std::size_t index, const digest::image_report& image) {
    return !image.copierheader || match.matched_by[index] == matched_part::file;
}

// As find_match prefers a row for the whole file, an image match here means that no list knows the
// file with its header.
bool keeps_extra_header(const dat_match& match, const digest::image_report& image) {
    return match.rom && image.copierheader && match.matched == matched_part::image;
}

bool named_as_listed(const std::string& file, const std::optional<std::string>& entry, std::string_view listed) {
    return platform::split_path(entry ? *entry : file).name == listed_base_name(listed);
}

platform::Status load_dats(const std::vector<std::string>& lists, dat::dat_list& dats, bool limit_memory) {
    constexpr std::uint64_t own_needs = std::uint64_t{16} << 20;
    std::optional<platform::data_memory_budget> budget;
    if (limit_memory) {
        budget.emplace(own_needs);
        // The callback refers to the local budget, so it has to be taken back before this function
        // returns. That is why a failed list leaves the loop by break and not by return.
        dats.allow_memory_with([&budget](std::uint64_t bytes) { budget->allow(bytes); });
    }
    platform::Status loaded;
    for (auto dat = lists.begin(); dat != lists.end(); ++dat) {
        // Only the lists before this one are compared, so the first mention of a file is the one
        // that loads it.
        if (std::any_of(lists.begin(), dat,
                        [&](const std::string& before) { return platform::same_file(before, *dat); }))
            continue;
        loaded = dats.add_file(*dat);
        if (!loaded) break;
    }
    dats.allow_memory_with({});
    return loaded;
}

bool has_empty_list(const std::vector<std::string>& lists) {
    return std::any_of(lists.begin(), lists.end(), [](const std::string& list) { return list.empty(); });
}

}  // namespace collection
