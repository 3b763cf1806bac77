#include "archive/archive_reader.h"

#include <locale.h>

#include "archive/seven_zip_reading.h"
#include "archive/zip_reading.h"
#include "platform/regular_file.h"
#include "rom/games_list.h"

namespace archives {
namespace {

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

}  // namespace

bool is_archive_name(const std::string& name) { return text::file_pattern(rom::archive_pattern).matches(name); }

wanted_entries images_of(bool all) {
    return {all ? rom::all_pattern : std::string(rom::archive_image_pattern) + ";" + rom::satellite_pattern,
            largest_image, platform::Status::too_large(image_too_large())};
}

platform::Status for_each_entry(const std::string& path, const wanted_entries& wanted, const take_entry& take,
                                const refuse_entry& refuse) {
    if (const platform::Status& library = platform::load_archive_library().status; !library) return library;
    // Opened once, without waiting: a FIFO named like an archive is refused, never waited on. The
    // 7z header and every reading below read this one file.
    const platform::regular_file file = platform::open_regular_file(path);
    if (!file.status) return file.status;
    const utf8_names names_in_utf8;
    const seven_zip_header blocks = read_seven_zip_header("/proc/self/fd/" + std::to_string(file.fd.get()));
    if (!blocks.found) return read_zip_entries(file, wanted, take, refuse);
    if (!blocks.status) return blocks.status;
    return read_seven_zip_entries(file, blocks, wanted, take, refuse);
}

platform::Status read_entry(archive* reader, std::uint64_t size, std::string& text) {
    text.assign(static_cast<std::size_t>(size), '\0');
    std::size_t filled = 0;
    for (;;) {
        char extra;
        // One byte past the size is asked for, so that an entry longer than its claim is seen.
        const la_ssize_t got = filled < text.size()
                                   ? lib().archive_read_data(reader, text.data() + filled, text.size() - filled)
                                   : lib().archive_read_data(reader, &extra, 1);
        if (got < 0) return archive_failure(reader);
        if (got == 0) break;
        if (filled == text.size()) return platform::Status::corrupt("the entry is longer than the archive says");
        filled += static_cast<std::size_t>(got);
    }
    if (filled != text.size()) return platform::Status::corrupt("the entry is shorter than the archive says");
    return platform::Status::success();
}

}  // namespace archives
