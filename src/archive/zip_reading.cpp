#include "archive/zip_reading.h"

#include <map>
#include <optional>
#include <string>

#include "archive/zip_directory.h"

namespace archives {
namespace {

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

}  // namespace

platform::Status read_zip_entries(const platform::regular_file& file, const wanted_entries& wanted,
                                  const take_entry& take, const refuse_entry& refuse) {
    const zip_directory zip = read_zip_directory(file.fd.get(), file.size);
    const zip_verdicts verdicts(zip);
    unpack_budget budget(file.size);
    const text::file_pattern pattern(wanted.pattern);
    archive_handle reader(nullptr, lib().archive_read_free);
    if (const platform::Status opened = open_reader(file.fd.get(), reader); !opened) return opened;
    // The entry last met that was not read whole (its stream broke, or it was refused): where a
    // damaged zip stops, the archive is told as not read on after it.
    std::optional<std::string> broken;
    for (;;) {
        archive_entry* entry = nullptr;
        const int result = lib().archive_read_next_header(reader.get(), &entry);
        if (result == ARCHIVE_EOF) return platform::Status::success();
        if (result < ARCHIVE_WARN) {
            const platform::Status failure = archive_failure(reader.get());
            if (!broken) return failure;
            return failure.with_reason("the archive could not be read on after " + *broken + ": " + failure.reason());
        }
        // A 7z archive behind a program of its own does not start with its signature, so its
        // blocks' dictionaries were not read: it is not unpacked.
        if (lib().archive_format(reader.get()) == ARCHIVE_FORMAT_7ZIP)
            return platform::Status::unsupported("a self-extracting 7z archive is not read");
        const listed_entry listing = listed(entry, pattern);
        if (!listing.wanted) continue;
        std::optional<platform::Status> refusal = size_refusal(listing, wanted);
        if (!refusal && zip.found) refusal = verdicts.refusal(listing.name);
        if (!refusal && !budget.spend(*listing.size)) refusal = unpack_budget::exceeded();
        if (refusal) {
            refuse(listing.name, *refusal);
            broken = listing.name;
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

}  // namespace archives
