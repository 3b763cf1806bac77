/*
 * Counts what a verify run finds and words the counts as text or as JSON. count() puts each read
 * image in its checksum class and, where lists name it, marks its games in found_ and adds to
 * those lists' counts. Both summaries then ask titles_ what found_ amounts to for each list, and
 * derive the images a list did not verify by subtraction. All arrays by checksum follow the order
 * of checksum_namings, so one index serves them all.
 */
#include "collection/verify_tally.h"

#include <algorithm>

#include "messages/escaped.h"
#include "messages/json.h"

namespace collection {

std::size_t checksum_index(digest::checksum_state state) {
    // The search stops at the last entry without comparing it, so a state that is not in the table
    // gets index 2 and the result is always a valid index.
    std::size_t index = 0;
    while (index + 1 < checksum_namings.size() && checksum_namings[index].state != state) ++index;
    return index;
}

const char* image_class(const digest::image_report& image, const dat::dat_rom* rom) {
    // A list's word outweighs the internal checksum: an image with a bad checksum is still
    // verified where rom is given.
    return rom ? "verified" : checksum_namings[checksum_index(image.checksum)].image_class;
}

void verify_tally::count(const digest::image_report& image,
                         const std::vector<std::pair<const dat::dat_rom*, bool>>& roms) {
    const std::size_t checksum = checksum_index(image.checksum);
    // Counted before the early return, since by_checksum_ must hold verified images too: all_good
    // and each list's rest are worked out from it.
    ++by_checksum_[checksum];
    if (roms.empty()) {
        ++unverified_by_checksum_[checksum];
        return;
    }
    // Once an image, however many lists name it: one found in two lists adds 1 here and 1 to each
    // list's own count.
    ++verified_;
    for (const auto& [rom, named] : roms) {
        list_count& list = lists_[dats_.list_of(*rom)];
        // A flag and not a count, so several images of the same game make it found once.
        found_[rom->game] = true;
        ++list.verified;
        // The summaries subtract this from by_checksum_ in unsigned numbers, so roms must hold at
        // most one ROM of each list for an image.
        ++list.verified_by_checksum[checksum];
        if (!named) ++list.under_other_name;
    }
}

bool verify_tally::all_good() const {
    const std::size_t read = by_checksum_[0] + by_checksum_[1] + by_checksum_[2];
    // Without lists nothing can be verified, so the images with checksum ok, index 0, are the good
    // ones.
    const std::size_t good = lists_.empty() ? by_checksum_[0] : verified_;
    // A run that read no image and failed on none is good, as 0 == 0.
    return unreadable_ == 0 && good == read;
}

std::string verify_tally::summary() const {
    std::string text;
    // have[i], lists_[i] and dats_.lists()[i] must all speak of the same list.
    const std::vector<game_titles::list_have> have = titles_.have(found_);
    for (std::size_t i = 0; i < lists_.size(); ++i) {
        const dat::dat_source& source = dats_.lists()[i];
        const list_count& list = lists_[i];
        text += messages::escaped(source.name);
        if (!source.version.empty()) text += " (" + messages::escaped(source.version) + ")";
        text += ": have " + std::to_string(have[i].have) + " of " + std::to_string(have[i].of) + " " +
                titles_.counted() + "; " + std::to_string(list.verified) + " verified, " +
                std::to_string(list.under_other_name) + " of them under another name; the rest:";
        // The rest is by class: with 10 images of checksum ok, 7 of them verified by this list, it
        // says "3 checksum ok", even if another list verified those 3.
        for (std::size_t c = 0; c < checksum_namings.size(); ++c)
            text += std::string(c == 0 ? " " : ", ") + std::to_string(by_checksum_[c] - list.verified_by_checksum[c]) +
                    " " + checksum_namings[c].image_class;
        text += "\n";
    }
    if (!lists_.empty()) text += "verified " + std::to_string(verified_) + ", ";
    // With lists, the verified images are already told above, so the classes hold just the others
    // and the numbers add up to the images read.
    const auto& classes = lists_.empty() ? by_checksum_ : unverified_by_checksum_;
    for (std::size_t c = 0; c < checksum_namings.size(); ++c)
        text += std::string(checksum_namings[c].image_class) + " " + std::to_string(classes[c]) + ", ";
    text += "unreadable " + std::to_string(unreadable_);
    // From here on a count of zero is left out; the JSON summary writes its zeros.
    if (duplicates_ > 0) text += ", duplicates " + std::to_string(duplicates_);
    if (orphaned_saves_ > 0) text += ", orphaned saves " + std::to_string(orphaned_saves_);
    if (wrong_size_saves_ > 0) text += ", save sizes differ " + std::to_string(wrong_size_saves_);
    if (not_images_ > 0) text += ", not images " + std::to_string(not_images_);
    if (companions_ > 0) text += ", companions " + std::to_string(companions_);
    if (passed_over_ > 0) text += ", directories passed over " + std::to_string(passed_over_);
    if (not_read_ > 0) text += ", subdirectories not read " + std::to_string(not_read_);
    return text + "\n";
}

std::string verify_tally::json_summary() const {
    // The classes' words as keys: "checksum ok" becomes checksum_ok.
    const auto by_class = [](messages::json_record record, const std::array<std::size_t, 3>& counts) {
        for (std::size_t c = 0; c < checksum_namings.size(); ++c) {
            std::string key = checksum_namings[c].image_class;
            std::replace(key.begin(), key.end(), ' ', '_');
            record.number(key, counts[c]);
        }
        return record;
    };
    std::vector<messages::json_record> lists;
    const std::vector<game_titles::list_have> have = titles_.have(found_);
    for (std::size_t i = 0; i < lists_.size(); ++i) {
        const dat::dat_source& source = dats_.lists()[i];
        const list_count& list = lists_[i];
        std::array<std::size_t, 3> rest{};
        // The same subtraction as in the text summary: images of this class that this list did not
        // verify.
        for (std::size_t c = 0; c < rest.size(); ++c) rest[c] = by_checksum_[c] - list.verified_by_checksum[c];
        // The key of the wanted total is itself titles_.counted(), so it changes with what is
        // being counted.
        lists.push_back(messages::json_record{}
                            .text("name", source.name)
                            .text("version", source.version)
                            .number("have", have[i].have)
                            .number(titles_.counted(), have[i].of)
                            .number("verified", list.verified)
                            .number("under_another_name", list.under_other_name)
                            .json("rest", by_class({}, rest).object()));
    }
    // The class counts are added to a record that already holds "verified", so that key comes
    // before them.
    const messages::json_record summary = by_class(messages::json_record{}.number("verified", verified_),
                                                   lists_.empty() ? by_checksum_ : unverified_by_checksum_)
                                              .number("unreadable", unreadable_)
                                              .number("duplicates", duplicates_)
                                              .number("orphaned_saves", orphaned_saves_)
                                              .number("save_sizes_differ", wrong_size_saves_)
                                              .number("not_images", not_images_)
                                              .number("companions", companions_)
                                              .number("directories_passed_over", passed_over_)
                                              .number("subdirectories_not_read", not_read_)
                                              .json("lists", messages::json_list(lists));
    return messages::json_record{}.json("summary", summary.object()).line();
}

}  // namespace collection
