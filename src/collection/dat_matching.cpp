/*
 * Matches images against the dump lists and loads those lists. find_match sets rom and matched
 * together, and keeps_extra_header relies on that.
 */
#include "collection/dat_matching.h"

#include <sys/stat.h>

#include <algorithm>
#include <set>
#include <utility>

#include "collection/renaming.h"
#include "platform/memory_limit.h"
#include "platform/path.h"

namespace collection {

dat_match find_match(const dat::dat_list& dats, const digest::image_report& image) {
    if (auto roms = dats.matches(image.digests, image.size); !roms.empty()) return {roms, roms.front(), "image"};
    // These digests cover the copier header too, so its size is added to the image's before the
    // lists are asked.
    if (image.file_digests)
        if (auto roms = dats.matches(*image.file_digests, image.size + digest::copier_header_size); !roms.empty())
            return {roms, roms.front(), "file"};
    return {};
}

bool keeps_extra_header(const dat_match& match, const digest::image_report& image) {
    // rom is tested first because matched is null without a match, and a string_view must not be
    // made from null.
    return match.rom && image.copierheader && std::string_view(match.matched) == "image";
}

bool named_as_listed(const std::string& file, const std::optional<std::string>& entry, std::string_view listed) {
    return platform::split_path(entry ? *entry : file).name == listed_base_name(listed);
}

platform::Status load_dats(const std::vector<std::string>& lists, dat::dat_list& dats, bool limit_memory) {
    constexpr std::uint64_t own_needs = std::uint64_t{16} << 20;
    std::optional<platform::data_memory_budget> budget;
    if (limit_memory) {
        budget.emplace(own_needs);
        dats.allow_memory_with([&budget](std::uint64_t bytes) { budget->allow(bytes); });
    }
    platform::Status loaded;
    std::set<std::pair<dev_t, ino_t>> read;
    for (const std::string& dat : lists) {
        struct stat file {};
        // Device and inode identify a file under different paths or links. If stat fails, add_file
        // is still called and its status decides.
        if (::stat(dat.c_str(), &file) == 0 && !read.emplace(file.st_dev, file.st_ino).second) continue;
        loaded = dats.add_file(dat);
        if (!loaded) break;
    }
    // The callback refers to the local budget, so it must be removed before returning; a failed
    // list therefore breaks out of the loop instead of returning there.
    dats.allow_memory_with({});
    return loaded;
}

bool has_empty_list(const std::vector<std::string>& lists) {
    return std::any_of(lists.begin(), lists.end(), [](const std::string& list) { return list.empty(); });
}

}  // namespace collection
