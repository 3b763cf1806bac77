#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "collection/game_titles.h"
#include "dat/dat_file.h"
#include "digest/verify_file.h"

namespace collection {

// How an internal checksum's state is named: its word in JSON, and the class of an image that no
// list names; in the summary's order.
struct checksum_naming {
    digest::checksum_state state;
    const char* word;
    const char* image_class;
};
inline constexpr std::array<checksum_naming, 3> checksum_namings{{
    {digest::checksum_state::ok, "ok", "checksum ok"},
    {digest::checksum_state::bad, "bad", "bad checksum"},
    {digest::checksum_state::none, "none", "unknown"},
}};

// Where a state stands among checksum_namings.
std::size_t checksum_index(digest::checksum_state state);

// The class of a read image: "verified" where a dump list names it; otherwise by its internal
// checksum, "checksum ok", "bad checksum", or "unknown" where it has none to judge by.
const char* image_class(const digest::image_report& image, const dat::dat_rom* rom);

// What a verify run found, counted for its summary: the images of each class, and for each dump
// list what its verified images have of what it wants (games, or titles: titles.counted()) and how
// many of them are named otherwise than the list names them.
class verify_tally {
   public:
    verify_tally(const dat::dat_list& dats, const game_titles& titles)
        : dats_(dats), titles_(titles), lists_(dats.lists().size()), found_(dats.game_count()) {}

    // A read image, the ROM it is in each list that names it (none where no list does), and for
    // each whether its file or entry has the base name that list gives.
    void count(const digest::image_report& image, const std::vector<std::pair<const dat::dat_rom*, bool>>& roms);
    void count_unreadable() { ++unreadable_; }
    // An image that is a ROM another image before it is, in one list or several.
    void count_duplicate() { ++duplicates_; }
    // A saved game that no image claims, or whose size is not its image's save RAM.
    void count_save(bool orphaned) { ++(orphaned ? orphaned_saves_ : wrong_size_saves_); }
    // The files of the directories read that are no images, and those that are an image's
    // companions.
    void count_other_files(std::size_t not_images, std::size_t companions) {
        not_images_ += not_images;
        companions_ += companions;
    }
    // The directories passed over (links, hidden ones), and those left unread without recursive.
    void count_directories(std::size_t passed_over, std::size_t not_read) {
        passed_over_ += passed_over;
        not_read_ += not_read;
    }

    // The games that a verified image is, by their index among the lists' games.
    const std::vector<bool>& found_games() const { return found_; }

    // Whether every image was read, and whether every image is verified (with lists) or checksum
    // ok (without).
    bool all_read() const { return unreadable_ == 0; }
    bool all_good() const;

    // One line a list, then the totals, each line ended.
    std::string summary() const;
    // The same as one JSON record: {"summary": {the totals, "lists": [each list's counts]}}.
    std::string json_summary() const;

   private:
    struct list_count {
        std::size_t verified = 0, under_other_name = 0;
        std::array<std::size_t, 3> verified_by_checksum{};
    };

    const dat::dat_list& dats_;
    const game_titles& titles_;
    std::vector<list_count> lists_;
    std::vector<bool> found_;
    std::size_t verified_ = 0, unreadable_ = 0, duplicates_ = 0, orphaned_saves_ = 0, wrong_size_saves_ = 0,
                not_images_ = 0, companions_ = 0, passed_over_ = 0, not_read_ = 0;
    std::array<std::size_t, 3> by_checksum_{};  // every read image, verified or not
    std::array<std::size_t, 3> unverified_by_checksum_{};
};

}  // namespace collection
