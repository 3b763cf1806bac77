#include "verify/dat_file.h"

#include <algorithm>
#include <cctype>
#include <pugixml.hpp>

#include "platform/atomic_file.h"

namespace verify {
namespace {

std::string lowered_hex(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

std::size_t line_of(const std::string& content, std::ptrdiff_t offset) {
    const auto end =
        content.begin() + std::clamp<std::ptrdiff_t>(offset, 0, static_cast<std::ptrdiff_t>(content.size()));
    return static_cast<std::size_t>(std::count(content.begin(), end, '\n')) + 1;
}

std::string crc32_and_size(const std::string& crc32, std::uint64_t size) { return crc32 + ":" + std::to_string(size); }

}  // namespace

std::optional<std::string> dat_list::add_file(const std::string& path) {
    std::string content;
    if (const platform::Status read = platform::read_whole_file(path, content); !read) return path + ": " + read.reason;
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_buffer(content.data(), content.size());
    if (!parsed) return path + ":" + std::to_string(line_of(content, parsed.offset)) + ": " + parsed.description();
    for (const pugi::xml_node game : document.child("datafile").children()) {
        const std::string kind = game.name();
        if (kind != "game" && kind != "machine") continue;
        const std::string game_name = game.attribute("name").as_string();
        games_.push_back(game_name);
        for (const pugi::xml_node rom : game.children("rom")) {
            const dat_rom entry{game_name, rom.attribute("name").as_string(), rom.attribute("size").as_ullong(),
                                lowered_hex(rom.attribute("crc").as_string()),
                                lowered_hex(rom.attribute("sha1").as_string())};
            if (!entry.sha1.empty())
                by_sha1_.emplace(entry.sha1, roms_.size());
            else
                by_crc32_and_size_.emplace(crc32_and_size(entry.crc32, entry.size), roms_.size());
            roms_.push_back(entry);
        }
    }
    return std::nullopt;
}

const dat_rom* dat_list::match(const std::string& sha1, const std::string& crc32, std::uint64_t size) const {
    if (const auto found = by_sha1_.find(sha1); found != by_sha1_.end()) return &roms_[found->second];
    if (const auto found = by_crc32_and_size_.find(crc32_and_size(crc32, size)); found != by_crc32_and_size_.end())
        return &roms_[found->second];
    return nullptr;
}

}  // namespace verify
