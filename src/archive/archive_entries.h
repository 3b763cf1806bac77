#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "archive/archive_limits.h"
#include "platform/optional_libraries.h"
#include "platform/status.h"
#include "text/file_pattern.h"

// The folder's namespace is archives, not archive: libarchive's reader type holds that global name.
namespace archives {

// The parts that the readings of zip and 7z archives share: a reader of libarchive, the entries a
// reading wants and how they are handed over, and what an archive may unpack in all.

using archive_handle = std::unique_ptr<archive, decltype(&::archive_read_free)>;

// The library's functions: whoever reads an archive has made sure that it is loaded.
const platform::archive_library& lib();

platform::Status archive_failure(archive* reader);

// The entries a reading wants: those whose base name matches pattern, each of at most largest
// bytes (a larger one is refused as too_large).
struct wanted_entries {
    std::string pattern;
    std::uint64_t largest;
    platform::Status too_large;
};

// An entry is taken with take(name, size, reader), its data ready to be read (take says whether
// its stream was read whole), or refused with refuse(name, reason).
using take_entry = std::function<bool(const std::string& name, std::uint64_t size, archive* reader)>;
using refuse_entry = std::function<void(const std::string& name, const platform::Status& refused)>;

// An entry as the archive reader lists it, before anything of it is unpacked.
struct listed_entry {
    std::string name;
    bool wanted = false;  // a file whose base name matches the pattern
    std::optional<std::uint64_t> size;
};

listed_entry listed(archive_entry* entry, const text::file_pattern& pattern);

// Why a wanted entry is not read for its size, if it is not.
std::optional<platform::Status> size_refusal(const listed_entry& entry, const wanted_entries& wanted);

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
        return platform::Status::too_large("the archive unpacks to more than 1000 times its size (and " +
                                           std::string(largest_image_words) + "), which no collection archive does");
    }

   private:
    static constexpr std::uint64_t ratio = 1000;
    std::uint64_t left_;
};

// A reader of the archive open at fd, from its start.
platform::Status open_reader(int fd, archive_handle& reader);

}  // namespace archives
