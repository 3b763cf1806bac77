/*
 * Looks images up in dump lists and judges what a match means for the file. load_dats has to run
 * first, as find_match searches what it loaded; keeps_extra_header then reads the match that
 * find_match gave.
 */
#include "tool/dat_matching.h"

#include <sys/stat.h>

#include <algorithm>
#include <ostream>
#include <set>
#include <utility>

#include "messages/escaped.h"
#include "platform/memory_limit.h"
#include "platform/path.h"
#include "tool/renaming.h"

namespace tool {

dat_match find_match(const dat::dat_list& dats, const digest::image_report& image) {
    // The image's own digests go first; the whole file's, with the copier header's bytes added to
    // the size, count only when these match nothing.
    if (auto roms = dats.matches(image.digests, image.size); !roms.empty()) return {roms, roms.front(), "image"};
    if (image.file_digests)
        if (auto roms = dats.matches(*image.file_digests, image.size + digest::copier_header_size); !roms.empty())
            return {roms, roms.front(), "file"};
    return {};
}

bool keeps_extra_header(const dat_match& match, const digest::image_report& image) {
    return match.rom && image.copierheader && std::string_view(match.matched) == "image";
}

bool named_as_listed(const std::string& file, const std::optional<std::string>& entry, std::string_view listed) {
    return platform::split_path(entry ? *entry : file).name == listed_base_name(listed);
}

bool load_dats(const std::vector<std::string>& lists, dat::dat_list& dats, std::ostream& err,
               const run_setting& setting) {
    constexpr std::uint64_t own_needs = std::uint64_t{16} << 20;
    std::optional<platform::data_memory_budget> budget;
    if (setting.own_process) {
        budget.emplace(own_needs);
        dats.allow_memory_with([&budget](std::uint64_t bytes) { budget->allow(bytes); });
    }
    bool all_read = true;
    std::set<std::pair<dev_t, ino_t>> read;
    for (const std::string& dat : lists) {
        struct stat file {};
        // Another path or link to the same file has the same device and inode, so it is skipped. A
        // path that stat cannot read goes on to add_file.
        if (::stat(dat.c_str(), &file) == 0 && !read.emplace(file.st_dev, file.st_ino).second) continue;
        if (const platform::Status added = dats.add_file(dat); !added) {
            err << "yakrotool: " << messages::escaped(added.reason()) << "\n";
            all_read = false;
            break;
        }
    }
    // The callback refers to the local budget, so it is taken back before the return, after a
    // failure too.
    dats.allow_memory_with({});
    return all_read;
}

bool has_empty_list(const std::vector<std::string>& lists) {
    return std::any_of(lists.begin(), lists.end(), [](const std::string& list) { return list.empty(); });
}

}  // namespace tool
