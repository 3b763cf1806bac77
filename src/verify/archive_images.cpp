#include "verify/archive_images.h"

#include <locale.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "platform/dir_search.h"
#include "platform/path.h"
#include "platform/regular_file.h"
#include "rom/findheader.h"
#include "rom/game_details.h"
#include "rom/games_list.h"
#include "rom/header_probe.h"
#include "rom/romheader.h"
#include "text/file_pattern.h"
#include "verify/archive_library.h"
#include "verify/dat_file.h"
#include "verify/seven_zip_header.h"
#include "verify/zip_directory.h"

namespace verify {
namespace {

// The bytes a locator may look at start at the byte before the first probe's record (a chip's
// subtype); they end where the locator's reach does.
constexpr std::int64_t window_start = 0x7FBF;

using archive_handle = std::unique_ptr<archive, decltype(&::archive_read_free)>;

// The library's functions: for_each_entry has made sure that it is loaded.
const archive_library& lib() { return load_archive_library().functions; }

std::string base_name(const std::string& path) { return platform::split_path(path).name; }

platform::Status archive_failure(archive* reader) {
    const char* reason = lib().error_string(reader);
    return platform::Status::failure(lib().error_number(reader) ? lib().error_number(reader) : EIO,
                                     reason ? reason : "the archive is damaged");
}

// libarchive gives names in the locale's character set, and under the C locale a name beyond
// ASCII cannot be given at all: the archive is read under a UTF-8 character set set for the
// reading thread alone, so that such names come out as UTF-8, as they are shown. The locale is
// made once for the process and never freed: threads only switch to it.
class utf8_names {
   public:
    utf8_names() {
        static const locale_t utf8 = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
        if (utf8) before_ = ::uselocale(utf8);
    }
    ~utf8_names() {
        if (before_) ::uselocale(before_);
    }
    utf8_names(const utf8_names&) = delete;
    utf8_names& operator=(const utf8_names&) = delete;

   private:
    locale_t before_ = nullptr;
};

platform::Status too_large() { return platform::Status::too_large("larger than 64 MiB, which no SNES image is"); }

// The entries a reading wants: those whose base name matches pattern, each of at most largest
// bytes (a larger one is refused as too_large).
struct wanted_entries {
    std::string pattern;
    std::uint64_t largest;
    platform::Status too_large;
};

wanted_entries images_of(bool all) {
    return {all ? games::all_pattern : games::archive_image_pattern, largest_image, too_large()};
}

// The bytes of an entry that the locator may look at, kept as they stream past.
struct header_window {
    explicit header_window(std::int64_t end)
        : window_end(end), bytes(static_cast<std::size_t>(std::max(end - window_start, std::int64_t{0}))) {}

    std::int64_t window_end;
    std::vector<char> bytes;
    std::int64_t filled = 0;  // how many of them the entry holds
    platform::Status status;

    void keep(std::int64_t at, const char* data, std::size_t length) {
        for (std::int64_t i = std::max(at, window_start);
             i < std::min(at + static_cast<std::int64_t>(length), window_end); ++i) {
            bytes[static_cast<std::size_t>(i - window_start)] = data[i - at];
            filled = std::max(filled, i - window_start + 1);
        }
    }

    loadermod::byte_reader reader() const {
        return [this](std::int64_t at, std::span<char> buffer) -> std::size_t {
            std::size_t copied = 0;
            for (; copied < buffer.size(); ++copied) {
                const std::int64_t i = at + static_cast<std::int64_t>(copied);
                if (i < window_start || i - window_start >= filled) break;
                buffer[copied] = bytes[static_cast<std::size_t>(i - window_start)];
            }
            return copied;
        };
    }
};

// Reads an entry only as far as the locator reaches.
header_window read_window(archive* reader, const loadermod::header_locator& locator) {
    header_window window(locator.reach);
    const void* block = nullptr;
    std::size_t length = 0;
    la_int64_t offset = 0;
    for (int result; (result = lib().data_block(reader, &block, &length, &offset)) != ARCHIVE_EOF;) {
        if (result < ARCHIVE_WARN) {
            window.status = archive_failure(reader);
            break;
        }
        window.keep(static_cast<std::int64_t>(offset), static_cast<const char*>(block), length);
        if (static_cast<std::int64_t>(offset) + static_cast<std::int64_t>(length) >= window.window_end) break;
    }
    return window;
}

// Digests one entry as it streams past, its size known from the archive: the image, the
// locator's window and the checksum.
image_report stream_entry(archive* reader, std::uint64_t size, const loadermod::header_locator& locator) {
    image_report report;
    const std::int64_t start = place_image(report, size);
    file_digest digest(report, start);
    header_window window(locator.reach);
    const void* block = nullptr;
    std::size_t length = 0;
    la_int64_t offset = 0;
    std::int64_t seen = 0;
    for (int result; (result = lib().data_block(reader, &block, &length, &offset)) != ARCHIVE_EOF;) {
        if (result < ARCHIVE_WARN) {
            report.status = archive_failure(reader);
            return report;
        }
        const auto* bytes = static_cast<const char*>(block);
        const auto at = static_cast<std::int64_t>(offset);
        if (static_cast<std::uint64_t>(at) + length > largest_image) {
            report.status = too_large();
            return report;
        }
        if (static_cast<std::uint64_t>(at) + length > size) {
            report.status = platform::Status::corrupt("the entry is longer than the archive says");
            return report;
        }
        window.keep(at, bytes, length);
        digest.add(at, std::string_view(bytes, length));
        seen = at + static_cast<std::int64_t>(length);
    }
    digest.finish(report);
    if (static_cast<std::uint64_t>(seen) != size) {
        report.status = platform::Status::corrupt("the entry is shorter than the archive says");
        return report;
    }
    const loadermod::header_location location = locator.locate(window.reader(), static_cast<std::int64_t>(size));
    report.checksum = checksum_of(location, report.digests);
    return report;
}

// Reads a whole entry of size bytes into text.
platform::Status read_entry(archive* reader, std::uint64_t size, std::string& text) {
    text.assign(static_cast<std::size_t>(size), '\0');
    std::size_t filled = 0;
    for (;;) {
        char extra;
        // One byte past the size is asked for, so that an entry longer than its claim is seen.
        const la_ssize_t got = filled < text.size() ? lib().data(reader, text.data() + filled, text.size() - filled)
                                                    : lib().data(reader, &extra, 1);
        if (got < 0) return archive_failure(reader);
        if (got == 0) break;
        if (filled == text.size()) return platform::Status::corrupt("the entry is longer than the archive says");
        filled += static_cast<std::size_t>(got);
    }
    if (filled != text.size()) return platform::Status::corrupt("the entry is shorter than the archive says");
    return platform::Status::success();
}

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

// What an archive may unpack in all: 1000 times its size, and 64 MiB at the least. Images pack
// to a half or a tenth of their size; only an archive made to explode reaches this.
class unpack_budget {
   public:
    explicit unpack_budget(std::uint64_t archive_size)
        : left_(std::max(largest_image, archive_size > UINT64_MAX / ratio ? UINT64_MAX : archive_size * ratio)) {}

    // Whether bytes more may be unpacked; they are counted when they may.
    bool spend(std::uint64_t bytes) {
        if (bytes > left_) return false;
        left_ -= bytes;
        return true;
    }

    static platform::Status exceeded() {
        return platform::Status::too_large(
            "the archive unpacks to more than 1000 times its size (and 64 MiB), "
            "which no collection archive does");
    }

   private:
    static constexpr std::uint64_t ratio = 1000;
    std::uint64_t left_;
};

platform::Status dictionary_too_large() {
    return platform::Status::too_large("its dictionary is larger than 64 MiB, which no SNES image needs");
}

// An entry as the archive reader lists it, before anything of it is unpacked.
struct listed_entry {
    std::string name;
    bool wanted = false;  // a file whose base name matches the pattern
    std::optional<std::uint64_t> size;
};

listed_entry listed(archive_entry* entry, const text::file_pattern& pattern) {
    listed_entry read;
    read.name = lib().pathname(entry) ? lib().pathname(entry) : "";
    read.wanted = lib().filetype(entry) == AE_IFREG && pattern.matches(base_name(read.name));
    if (lib().size_is_set(entry)) read.size = static_cast<std::uint64_t>(lib().size(entry));
    return read;
}

// Why a wanted entry is not read for its size, if it is not.
std::optional<platform::Status> size_refusal(const listed_entry& entry, const wanted_entries& wanted) {
    if (!entry.size) return platform::Status::unsupported("the archive does not give the entry's size");
    if (*entry.size > wanted.largest) return wanted.too_large;
    return std::nullopt;
}

using take_entry = std::function<bool(const std::string& name, std::uint64_t size, archive* reader)>;
using refuse_entry = std::function<void(const std::string& name, const platform::Status& refused)>;

// A reader of the archive open at fd, from its start.
platform::Status open_reader(int fd, archive_handle& reader) {
    reader.reset(lib().read_new());
    if (!reader) return platform::Status::failure(ENOMEM, "no memory to read the archive");
    lib().support_zip(reader.get());
    lib().support_7zip(reader.get());
    if (::lseek(fd, 0, SEEK_SET) != 0) return platform::Status::from_errno();
    if (lib().open_fd(reader.get(), fd, 1 << 16) != ARCHIVE_OK) return archive_failure(reader.get());
    return platform::Status::success();
}

// A zip's own directory judges each entry before anything of it is unpacked: overlapping data,
// and methods that ask for too much memory. An entry found under a name the directory does not
// hold as such (a name in an old code page, converted) is refused where the directory refuses
// any entry, since it cannot be told which one it is.
class zip_verdicts {
   public:
    explicit zip_verdicts(const zip_directory& zip) {
        for (const zip_entry& entry : zip.entries) {
            std::string& verdict = verdicts_[entry.name];
            if (entry.refused.empty()) continue;
            verdict = entry.refused;
            any_refusal_ = entry.refused;
        }
    }

    std::optional<platform::Status> refusal(const std::string& name) const {
        const auto verdict = verdicts_.find(name);
        if (verdict == verdicts_.end()) return refused(any_refusal_);
        if (!verdict->second.empty()) return refused(verdict->second);
        return std::nullopt;
    }

   private:
    static std::optional<platform::Status> refused(const std::optional<std::string>& reason) {
        if (!reason) return std::nullopt;
        return platform::Status::corrupt(*reason);
    }

    std::map<std::string, std::string> verdicts_;
    std::optional<std::string> any_refusal_;
};

// Reads a zip archive's entries in one pass. With its directory, passing over an entry or the
// rest of one seeks past it; a damaged zip without a directory can only be read on in its
// stream.
platform::Status read_zip_entries(const platform::regular_file& file, const wanted_entries& wanted,
                                  const take_entry& take, const refuse_entry& refuse) {
    const zip_directory zip = read_zip_directory(file.fd.get(), file.size);
    const zip_verdicts verdicts(zip);
    unpack_budget budget(file.size);
    const text::file_pattern pattern(wanted.pattern);
    archive_handle reader(nullptr, lib().read_free);
    if (const platform::Status opened = open_reader(file.fd.get(), reader); !opened) return opened;
    std::optional<std::string> broken;  // the entry whose stream broke last
    for (;;) {
        archive_entry* entry = nullptr;
        const int result = lib().next_header(reader.get(), &entry);
        if (result == ARCHIVE_EOF) return platform::Status::success();
        if (result < ARCHIVE_WARN) {
            const platform::Status failure = archive_failure(reader.get());
            if (!broken) return failure;
            return failure.with_reason("the archive could not be read on after " + *broken + ": " + failure.reason());
        }
        // A 7z archive behind a program of its own does not start with its signature, so its
        // blocks' dictionaries were not read: it is not unpacked.
        if (lib().format(reader.get()) == ARCHIVE_FORMAT_7ZIP)
            return platform::Status::unsupported("a self-extracting 7z archive is not read");
        const listed_entry listing = listed(entry, pattern);
        if (!listing.wanted) continue;
        std::optional<platform::Status> refusal = size_refusal(listing, wanted);
        if (!refusal && zip.found) refusal = verdicts.refusal(listing.name);
        if (!refusal && !budget.spend(*listing.size)) refusal = unpack_budget::exceeded();
        if (refusal) {
            refuse(listing.name, *refusal);
            continue;
        }
        // An entry whose stream broke is passed over as the archive allows: by its directory,
        // or in a damaged zip by its stream, which tells when it cannot go on.
        if (take(listing.name, *listing.size, reader.get()))
            broken.reset();
        else
            broken = listing.name;
    }
}

// The entries of a 7z archive as the archive reader lists them, read without unpacking any, and
// checked against the header that was judged.
platform::Status list_seven_zip(int fd, const seven_zip_header& blocks, const text::file_pattern& pattern,
                                std::vector<listed_entry>& entries) {
    archive_handle reader(nullptr, lib().read_free);
    if (const platform::Status opened = open_reader(fd, reader); !opened) return opened;
    for (std::size_t index = 0;; ++index) {
        archive_entry* entry = nullptr;
        const int result = lib().next_header(reader.get(), &entry);
        if (result == ARCHIVE_EOF) break;
        if (result < ARCHIVE_WARN) return archive_failure(reader.get());
        if (!same_entry_name(blocks, index, lib().pathname_utf8(entry))) return read_two_ways();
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
            reader_ = archive_handle(nullptr, lib().read_free);
            if (const platform::Status opened = open_reader(fd_, *reader_); !opened) return opened;
        }
        for (; next_ <= index; ++next_) {
            archive_entry* entry = nullptr;
            if (lib().next_header(reader_->get(), &entry) < ARCHIVE_WARN) return archive_failure(reader_->get());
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

// Opens the archive and hands each wanted entry to take(name, size, reader), its data ready to be
// read, or to refuse(name, reason) when its size is unknown or past the largest wanted, when the
// block of a 7z archive it is packed in asks for a larger dictionary, or when the zip's directory
// or the archive's budget refuses it; take says whether its stream was read whole. Returns what
// stopped the archive, if anything.
platform::Status for_each_entry(const std::string& path, const wanted_entries& wanted, const take_entry& take,
                                const refuse_entry& refuse) {
    if (const platform::Status& library = load_archive_library().status; !library) return library;
    // Opened once, without waiting: a FIFO named like an archive is refused, never waited on. The
    // 7z header and every reading below read this one file.
    const platform::regular_file file = platform::open_regular_file(path);
    if (!file.status) return file.status;
    const utf8_names names_in_utf8;
    const seven_zip_header blocks = read_seven_zip_header("/proc/self/fd/" + std::to_string(file.fd.get()));
    if (!blocks.found) return read_zip_entries(file, wanted, take, refuse);
    if (!blocks.status) return blocks.status;
    std::vector<listed_entry> entries;
    if (const platform::Status listing =
            list_seven_zip(file.fd.get(), blocks, text::file_pattern(wanted.pattern), entries);
        !listing)
        return listing;
    return seven_zip_reading(file.fd.get(), blocks, std::move(entries), file.size).read(wanted, take, refuse);
}

}  // namespace

bool is_archive_name(const std::string& name) { return text::file_pattern(games::archive_pattern).matches(name); }

platform::Status verify_archive(const std::string& path, bool all, const loadermod::header_locator& locator,
                                const std::function<void(const std::string& entry, const image_report&)>& image) {
    if (const platform::Status available = digests_available(); !available) return available;
    return for_each_entry(
        path, images_of(all),
        [&](const std::string& name, std::uint64_t size, archive* reader) {
            const image_report report = stream_entry(reader, size, locator);
            image(name, report);
            // A stream that failed midway leaves the archive unreadable from there on.
            return report.status.ok() || report.status.is_too_large();
        },
        [&](const std::string& name, const platform::Status& refused) {
            image_report report;
            report.status = refused;
            image(name, report);
        });
}

platform::Status archive_details(
    const std::string& path, bool all, const loadermod::header_locator& locator,
    const std::function<void(const std::string& entry, const loadermod::game_details&)>& game) {
    const std::string directory = platform::split_path(path).directory;
    platform::caseless_index names;
    return for_each_entry(
        path, images_of(all),
        [&](const std::string& name, std::uint64_t size, archive* reader) {
            const header_window window = read_window(reader, locator);
            loadermod::header_probe probe =
                loadermod::probe_bytes(window.reader(), static_cast<std::int64_t>(size), locator);
            probe.status = window.status;
            // An entry's saved game is looked for beside the archive, under the entry's own name.
            game(name, loadermod::details_from(probe, [&] {
                     return !platform::find_entry(directory, loadermod::saved_game_name(base_name(name)),
                                                  platform::search_for::files, names)
                                 .empty();
                 }));
            return probe.status.ok();
        },
        [&](const std::string& name, const platform::Status& refused) {
            loadermod::game_details details;
            details.status = refused;
            game(name, details);
        });
}

platform::Status archive_dats(
    const std::string& path, const std::function<void(std::uint64_t size)>& before_reading,
    const std::function<void(const std::string& entry, const platform::Status& status, std::string_view text)>& dat) {
    const wanted_entries dats{"*.dat;*.xml", largest_dat, platform::Status::too_large(dat_too_large)};
    std::string text;
    return for_each_entry(
        path, dats,
        [&](const std::string& name, std::uint64_t size, archive* reader) {
            before_reading(size);
            const platform::Status read = read_entry(reader, size, text);
            dat(name, read, text);
            return read.ok();
        },
        [&](const std::string& name, const platform::Status& refused) { dat(name, refused, {}); });
}

}  // namespace verify
