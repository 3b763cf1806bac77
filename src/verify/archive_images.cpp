#include "verify/archive_images.h"

#include <archive.h>
#include <archive_entry.h>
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
#include "platform/file_pattern.h"
#include "platform/regular_file.h"
#include "rom/findheader.h"
#include "rom/game_details.h"
#include "rom/games_list.h"
#include "rom/header_probe.h"
#include "rom/romheader.h"
#include "verify/dat_file.h"
#include "verify/seven_zip_header.h"
#include "verify/zip_directory.h"

namespace verify {
namespace {

// The bytes the locator may look at: from the first probe's record to the end of the last.
constexpr std::int64_t window_start = 0x7FC0;
constexpr std::int64_t window_end = 0x101E0;

using archive_handle = std::unique_ptr<archive, decltype(&archive_read_free)>;

std::string base_name(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

platform::Status archive_failure(archive* reader) {
    const char* reason = archive_error_string(reader);
    return platform::Status::failure(archive_errno(reader) ? archive_errno(reader) : EIO,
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

platform::Status too_large() { return platform::Status::failure(EFBIG, "larger than 64 MiB, which no SNES image is"); }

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
    std::vector<char> bytes = std::vector<char>(static_cast<std::size_t>(window_end - window_start));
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

// Reads an entry only as far as the locator's window reaches.
header_window read_window(archive* reader) {
    header_window window;
    const void* block = nullptr;
    std::size_t length = 0;
    la_int64_t offset = 0;
    for (int result; (result = archive_read_data_block(reader, &block, &length, &offset)) != ARCHIVE_EOF;) {
        if (result < ARCHIVE_WARN) {
            window.status = archive_failure(reader);
            break;
        }
        window.keep(static_cast<std::int64_t>(offset), static_cast<const char*>(block), length);
        if (static_cast<std::int64_t>(offset) + static_cast<std::int64_t>(length) >= window_end) break;
    }
    return window;
}

// Digests one entry as it streams past, its size known from the archive: the image, the
// locator's window and the checksum.
image_report stream_entry(archive* reader, std::uint64_t size) {
    image_report report;
    const std::int64_t start = place_image(report, size);
    file_digest digest(report, start);
    header_window window;
    const void* block = nullptr;
    std::size_t length = 0;
    la_int64_t offset = 0;
    std::int64_t seen = 0;
    for (int result; (result = archive_read_data_block(reader, &block, &length, &offset)) != ARCHIVE_EOF;) {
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
            report.status = platform::Status::failure(EIO, "the entry is longer than the archive says");
            return report;
        }
        window.keep(at, bytes, length);
        digest.add(at, std::string_view(bytes, length));
        seen = at + static_cast<std::int64_t>(length);
    }
    digest.finish(report);
    if (static_cast<std::uint64_t>(seen) != size) {
        report.status = platform::Status::failure(EIO, "the entry is shorter than the archive says");
        return report;
    }
    const loadermod::header_location location = loadermod::findheader(window.reader());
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
        const la_ssize_t got = filled < text.size()
                                   ? archive_read_data(reader, text.data() + filled, text.size() - filled)
                                   : archive_read_data(reader, &extra, 1);
        if (got < 0) return archive_failure(reader);
        if (got == 0) break;
        if (filled == text.size()) return platform::Status::failure(EIO, "the entry is longer than the archive says");
        filled += static_cast<std::size_t>(got);
    }
    if (filled != text.size()) return platform::Status::failure(EIO, "the entry is shorter than the archive says");
    return platform::Status::success();
}

// A 7z archive whose header the dictionary check and the archive reader read differently.
platform::Status read_two_ways() {
    return platform::Status::failure(EINVAL, "its header reads two ways, and it is not read");
}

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
std::uint64_t unpack_budget(std::uint64_t archive_size) {
    constexpr std::uint64_t ratio = 1000;
    const std::uint64_t scaled = archive_size > UINT64_MAX / ratio ? UINT64_MAX : archive_size * ratio;
    return std::max(largest_image, scaled);
}

platform::Status dictionary_too_large() {
    return platform::Status::failure(EFBIG, "its dictionary is larger than 64 MiB, which no SNES image needs");
}

// Opens the archive and hands each wanted entry to take(name, size, reader), its data ready to be
// read, or to refuse(name, reason) when its size is unknown or past the largest wanted, when the
// block of a 7z archive it is packed in asks for a larger dictionary, or when the zip's directory
// or the archive's budget refuses it; take says whether its stream was read whole. Returns what
// stopped the archive, if anything, and names the entries left unread after a broken stream.
platform::Status for_each_entry(
    const std::string& path, const wanted_entries& wanted,
    const std::function<bool(const std::string& name, std::uint64_t size, archive* reader)>& take,
    const std::function<void(const std::string& name, const platform::Status& refused)>& refuse) {
    // Opened once, without waiting: a FIFO named like an archive is refused, never waited on. The
    // 7z header and every reading below read this one file.
    const platform::regular_file file = platform::open_regular_file(path);
    if (!file.status) return file.status;
    const utf8_names names_in_utf8;
    const std::string opened = "/proc/self/fd/" + std::to_string(file.fd.get());
    const seven_zip_header blocks = read_seven_zip_header(opened);
    if (blocks.found && !blocks.status) return blocks.status;
    const auto refused_block = [&](std::size_t index) {
        return index < blocks.entry_memory.size() && blocks.entry_memory[index] > largest_image;
    };
    // A zip's own directory judges each entry before anything of it is unpacked: overlapping
    // data, and methods that ask for too much memory. An entry found under a name the directory
    // does not hold as such (a name in an old code page, converted) is refused where the
    // directory refuses any entry, since it cannot be told which one it is.
    const zip_directory zip = read_zip_directory(file.fd.get(), file.size);
    std::map<std::string, std::string> zip_verdicts;
    std::optional<std::string> any_refusal;
    for (const zip_entry& entry : zip.entries) {
        std::string& verdict = zip_verdicts[entry.name];
        if (entry.refused.empty()) continue;
        verdict = entry.refused;
        any_refusal = entry.refused;
    }
    const auto zip_refusal = [&](const std::string& name) -> std::optional<std::string> {
        const auto verdict = zip_verdicts.find(name);
        if (verdict == zip_verdicts.end()) return any_refusal;
        if (!verdict->second.empty()) return verdict->second;
        return std::nullopt;
    };
    std::uint64_t unpacked = 0;
    const std::uint64_t budget = unpack_budget(file.size);
    const platform::file_pattern pattern(wanted.pattern);
    // Passing over an entry unpacks it once some data of the archive has been read; an entry of a
    // refused block must never be unpacked, so the archive is opened afresh after it, where
    // passing over entries costs nothing until data is read again.
    for (std::size_t resume_at = 0;;) {
        const archive_handle reader(archive_read_new(), &archive_read_free);
        archive_read_support_format_zip(reader.get());
        archive_read_support_format_7zip(reader.get());
        if (::lseek(file.fd.get(), 0, SEEK_SET) != 0) return platform::Status::from_errno();
        if (archive_read_open_fd(reader.get(), file.fd.get(), 1 << 16) != ARCHIVE_OK)
            return archive_failure(reader.get());
        bool data_read = false;
        for (std::size_t index = 0;; ++index) {
            archive_entry* entry = nullptr;
            const int result = archive_read_next_header(reader.get(), &entry);
            if (result == ARCHIVE_EOF) {
                if (blocks.found && index != blocks.entry_memory.size()) return read_two_ways();
                return platform::Status::success();
            }
            if (result < ARCHIVE_WARN) return archive_failure(reader.get());
            // A 7z archive behind a program of its own does not start with its signature, so its
            // blocks' dictionaries were not read: it is not unpacked.
            if (!blocks.found && archive_format(reader.get()) == ARCHIVE_FORMAT_7ZIP)
                return platform::Status::failure(EINVAL, "a self-extracting 7z archive is not read");
            // What was judged must be what is read: the header's entries and the reader's agree.
            if (blocks.found && !same_entry_name(blocks, index, archive_entry_pathname_utf8(entry)))
                return read_two_ways();
            if (index < resume_at) continue;
            const std::string name = archive_entry_pathname(entry) ? archive_entry_pathname(entry) : "";
            const bool image = archive_entry_filetype(entry) == AE_IFREG && pattern.matches(base_name(name));
            if (refused_block(index)) {
                if (image) refuse(name, dictionary_too_large());
                if (!data_read) continue;
                resume_at = index + 1;
                break;
            }
            if (!image) continue;
            if (!archive_entry_size_is_set(entry)) {
                refuse(name, platform::Status::failure(EIO, "the archive does not give the entry's size"));
                continue;
            }
            const auto size = static_cast<std::uint64_t>(archive_entry_size(entry));
            if (size > wanted.largest) {
                refuse(name, wanted.too_large);
                continue;
            }
            if (zip.found && archive_format(reader.get()) == ARCHIVE_FORMAT_ZIP) {
                if (const auto refusal = zip_refusal(name)) {
                    refuse(name, platform::Status::failure(EINVAL, *refusal));
                    continue;
                }
            }
            if (size > budget - unpacked) {
                refuse(name,
                       platform::Status::failure(EFBIG,
                                                 "the archive unpacks to more than 1000 times its size (and 64 MiB), "
                                                 "which no collection archive does"));
                continue;
            }
            unpacked += size;
            data_read = true;
            if (take(name, size, reader.get())) continue;
            // A zip with its directory is read by it, which passes over the rest of an entry
            // without unpacking it; a 7z block would have to be unpacked to reach its later
            // entries, and a damaged zip without a directory can only be read on in its stream.
            if (zip.found && archive_format(reader.get()) == ARCHIVE_FORMAT_ZIP) continue;
            if (!blocks.found || index + 1 >= blocks.entry_memory.size()) return platform::Status::success();
            return platform::Status::failure(EIO,
                                             "the entries after " + name + " were not read, since it could not be");
        }
    }
}

}  // namespace

bool is_archive_name(const std::string& name) { return platform::file_pattern(games::archive_pattern).matches(name); }

platform::Status verify_archive(const std::string& path, bool all,
                                const std::function<void(const std::string& entry, const image_report&)>& image) {
    return for_each_entry(
        path, images_of(all),
        [&](const std::string& name, std::uint64_t size, archive* reader) {
            const image_report report = stream_entry(reader, size);
            image(name, report);
            // A stream that failed midway leaves the archive unreadable from there on.
            return report.status.ok() || report.status.error == EFBIG;
        },
        [&](const std::string& name, const platform::Status& refused) {
            image_report report;
            report.status = refused;
            image(name, report);
        });
}

platform::Status archive_details(
    const std::string& path, bool all,
    const std::function<void(const std::string& entry, const loadermod::game_details&)>& game) {
    const auto slash = path.find_last_of('/');
    const std::string directory = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    platform::caseless_index names;
    return for_each_entry(
        path, images_of(all),
        [&](const std::string& name, std::uint64_t, archive* reader) {
            const header_window window = read_window(reader);
            loadermod::header_probe probe;
            probe.status = window.status;
            probe.location = loadermod::findheader(window.reader());
            probe.record = loadermod::readheader(probe.location.block);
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
    const std::string& path,
    const std::function<void(const std::string& entry, const platform::Status& status, std::string_view text)>& dat) {
    const wanted_entries dats{"*.dat;*.xml", largest_dat,
                              platform::Status::failure(EFBIG, "larger than 1 GiB, which no DAT file is")};
    std::string text;
    return for_each_entry(
        path, dats,
        [&](const std::string& name, std::uint64_t size, archive* reader) {
            const platform::Status read = read_entry(reader, size, text);
            dat(name, read, text);
            return read.ok();
        },
        [&](const std::string& name, const platform::Status& refused) { dat(name, refused, {}); });
}

}  // namespace verify
