#include "archive/seven_zip_reading.h"

#include <algorithm>
#include <cerrno>
#include <optional>
#include <string>
#include <vector>

namespace archives {
namespace {

// A 7z archive whose header the dictionary check and the archive reader read differently.
platform::Status read_two_ways() { return platform::Status::corrupt("its header reads two ways, and it is not read"); }

// Whether the reader's entry index is the one the 7z header check names: the same name, where
// the reader may end a directory's name with a slash and either may write a backslash for a
// slash. A name the reader cannot give in UTF-8 is not compared; the entries' number still is.
bool same_entry_name(const seven_zip_header& blocks, std::size_t index, const char* read) {
    if (index >= blocks.entry_names.size()) return false;
    if (read == nullptr) return true;
    const auto normal = [](std::string name) {
        std::replace(name.begin(), name.end(), '\\', '/');
        if (!name.empty() && name.back() == '/') name.pop_back();
        return name;
    };
    return normal(blocks.entry_names[index]) == normal(read);
}

platform::Status dictionary_too_large() { return platform::Status::too_large(asks_too_much_memory("dictionary")); }

// The entries of a 7z archive as the archive reader lists them, read without unpacking any, and
// checked against the header that was judged.
platform::Status list_seven_zip(int fd, const seven_zip_header& blocks, const text::file_pattern& pattern,
                                std::vector<listed_entry>& entries) {
    archive_handle reader(nullptr, lib().archive_read_free);
    if (const platform::Status opened = open_reader(fd, reader); !opened) return opened;
    for (std::size_t index = 0;; ++index) {
        archive_entry* entry = nullptr;
        const int result = lib().archive_read_next_header(reader.get(), &entry);
        if (result == ARCHIVE_EOF) break;
        if (result < ARCHIVE_WARN) return archive_failure(reader.get());
        if (!same_entry_name(blocks, index, lib().archive_entry_pathname_utf8(entry))) return read_two_ways();
        entries.push_back(listed(entry, pattern));
    }
    if (entries.size() != blocks.entry_memory.size()) return read_two_ways();
    return platform::Status::success();
}

// Reads the wanted entries of a 7z archive in order. A reader passes over entries for nothing
// until it has unpacked data; from then on it unpacks every block it passes. So a block that
// must not be unpacked (too large a dictionary), or more than a MiB of entries that are not
// wanted, is passed over by a fresh reader instead, which lists the entries again up to where
// it is wanted. Such readings are bounded, so that an archive crafted of thousands of such
// blocks costs a few listings, not one for each.
class seven_zip_reading {
   public:
    static constexpr int most_readings = 32;
    static constexpr std::uint64_t unpacked_in_passing = 1 << 20;

    seven_zip_reading(int fd, const seven_zip_header& blocks, std::vector<listed_entry> entries,
                      std::uint64_t archive_size)
        : fd_(fd), blocks_(blocks), entries_(std::move(entries)), budget_(archive_size) {
        bytes_before_.push_back(0);
        refused_before_.push_back(0);
        for (std::size_t index = 0; index < entries_.size(); ++index) {
            bytes_before_.push_back(bytes_before_.back() + passing_cost(entries_[index]));
            refused_before_.push_back(refused_before_.back() + (refused_block(index) ? 1 : 0));
            const bool in_last_block =
                index > 0 && blocks_.entry_block[index] && blocks_.entry_block[index] == blocks_.entry_block[index - 1];
            block_start_.push_back(in_last_block ? block_start_.back() : index);
        }
    }

    platform::Status read(const wanted_entries& wanted, const take_entry& take, const refuse_entry& refuse) {
        for (std::size_t index = 0; index < entries_.size(); ++index) {
            const listed_entry& entry = entries_[index];
            if (!entry.wanted) continue;
            if (const std::optional<platform::Status> refusal = judge(index, wanted)) {
                refuse(entry.name, *refusal);
                continue;
            }
            const bool passing = reach_on(index);
            if (!passing && !reach_afresh()) {
                refuse(entry.name, platform::Status::unsupported("it lies past more blocks that are not unpacked "
                                                                 "than the archive is read again for"));
                continue;
            }
            platform::Status reached = advance_to(index);
            // A damaged block passed over by unpacking it is passed over afresh where it can be.
            if (!reached && passing && data_read_ && reach_afresh()) reached = advance_to(index);
            if (!reached) return reached;
            if (take(entry.name, *entry.size, reader_->get())) continue;
            // The rest of a block whose stream broke cannot be reached; later blocks can.
            broken_block_ = blocks_.entry_block[index];
            broken_entry_ = entry.name;
            reader_.reset();
        }
        return platform::Status::success();
    }

   private:
    bool refused_block(std::size_t index) const { return blocks_.entry_memory[index] > largest_image; }

    // What passing an entry costs, capped so that the sums of the header's at most 16 Mi entries
    // cannot overflow: past the cap every cost means the same.
    static std::uint64_t passing_cost(const listed_entry& entry) {
        constexpr std::uint64_t cap = std::uint64_t{1} << 39;
        return std::min(entry.size.value_or(cap), cap);
    }

    std::optional<platform::Status> judge(std::size_t index, const wanted_entries& wanted) {
        if (refused_block(index)) return dictionary_too_large();
        if (auto refusal = size_refusal(entries_[index], wanted)) return refusal;
        if (broken_block_ && blocks_.entry_block[index] == broken_block_)
            return platform::Status::failure(
                EIO, "not read, since " + broken_entry_ + " before it in its block could not be");
        if (!budget_.spend(*entries_[index].size)) return unpack_budget::exceeded();
        return std::nullopt;
    }

    // Whether the open reader goes on to index: at no cost while it has unpacked nothing; else
    // by unpacking what lies between, when that holds no refused block and is small, or when no
    // fresh reading is left, within the archive's budget.
    bool reach_on(std::size_t index) {
        if (!reader_) return false;
        if (!data_read_) return true;
        const std::size_t passed_end = std::max(next_, block_start_[index]);
        if (refused_before_[passed_end] != refused_before_[next_]) return false;
        const std::uint64_t passed = bytes_before_[passed_end] - bytes_before_[next_];
        if (passed > unpacked_in_passing && readings_ < most_readings) return false;
        return budget_.spend(passed);
    }

    bool reach_afresh() {
        if (readings_ == most_readings) return false;
        ++readings_;
        reader_.reset();
        next_ = 0;
        data_read_ = false;
        return true;
    }

    // Lists entries up to index, whose data is then ready to be read.
    platform::Status advance_to(std::size_t index) {
        if (!reader_) {
            reader_ = archive_handle(nullptr, lib().archive_read_free);
            if (const platform::Status opened = open_reader(fd_, *reader_); !opened) return opened;
        }
        for (; next_ <= index; ++next_) {
            archive_entry* entry = nullptr;
            if (lib().archive_read_next_header(reader_->get(), &entry) < ARCHIVE_WARN)
                return archive_failure(reader_->get());
        }
        data_read_ = true;
        return platform::Status::success();
    }

    int fd_;
    const seven_zip_header& blocks_;
    std::vector<listed_entry> entries_;
    unpack_budget budget_;
    // Per entry index (and one past the last): the bytes of the entries before it, and how many
    // of them lie in refused blocks; per entry, the index of the first entry of its block.
    std::vector<std::uint64_t> bytes_before_;
    std::vector<std::size_t> refused_before_;
    std::vector<std::size_t> block_start_;
    std::optional<archive_handle> reader_;
    std::size_t next_ = 0;  // the entry the reader lists next
    bool data_read_ = false;
    int readings_ = 0;
    std::optional<std::size_t> broken_block_;
    std::string broken_entry_;
};

}  // namespace

platform::Status read_seven_zip_entries(const platform::regular_file& file, const seven_zip_header& blocks,
                                        const wanted_entries& wanted, const take_entry& take,
                                        const refuse_entry& refuse) {
    std::vector<listed_entry> entries;
    if (const platform::Status listing =
            list_seven_zip(file.fd.get(), blocks, text::file_pattern(wanted.pattern), entries);
        !listing)
        return listing;
    return seven_zip_reading(file.fd.get(), blocks, std::move(entries), file.size).read(wanted, take, refuse);
}

}  // namespace archives
