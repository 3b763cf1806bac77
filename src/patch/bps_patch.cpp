/*
 * Rebuilds a target in memory from the actions between a patch's body and its footer. apply_bps
 * makes one bps_run, whose run splits each command into kind and length and hands them to act,
 * which checks the reading side and moves the bytes. The four kinds share written_, and the two
 * cursors carry over between actions, so the order of the patch must be kept. A failure returns at
 * once and leaves the target partly filled.
 */
#include "patch/bps_patch.h"

#include <algorithm>

#include "patch/patch_reader.h"

namespace patch {

namespace {

enum action : std::uint8_t { source_read = 0, target_read = 1, source_copy = 2, target_copy = 3 };

// Moves a cursor by the signed step a SourceCopy or TargetCopy gives: its lowest bit the sign.
bool step_cursor(patch_reader& reader, std::uint64_t& cursor) {
    // A step of 5 is binary 101: distance 2 with the sign bit set, so a cursor at 10 goes to 8; a
    // step of 4 takes it to 12.
    const std::optional<std::uint64_t> step = reader.number();
    if (!step) return false;
    const std::uint64_t distance = *step >> 1;
    if (*step & 1) {
        if (distance > cursor) return false;
        cursor -= distance;
    } else {
        // The cap keeps the sum far from wrapping, so the bounds checks made on the cursor
        // afterwards hold.
        if (distance > largest_patched) return false;
        cursor += distance;
    }
    return true;
}

class bps_run {
   public:
    bps_run(std::string_view patch, const patch_ends& ends, std::string_view source, std::string& target)
        : reader_(patch, ends.body, ends.footer), source_(source), target_(target) {
        // The target has its full size from the start and is then filled in place; source must not
        // view this same string, whose old bytes are lost here.
        target_.assign(static_cast<std::size_t>(ends.target_size), '\0');
    }

    platform::Status run() {
        while (!reader_.at_end()) {
            const std::size_t at = reader_.where();
            const std::optional<std::uint64_t> command = reader_.number();
            if (!command) return broken_at(at, "an action runs into the footer");
            // A command of 9 is binary 1001: the low two bits give 1, target_read, and the rest
            // give 2, so 3 bytes; no action has length 0.
            const std::uint64_t length = (*command >> 2) + 1;
            // The subtraction cannot wrap, as written_ never passes the target's size, and it
            // bounds length for the sums in act.
            if (length > target_.size() - written_) return broken_at(at, "an action writes past the target's size");
            if (platform::Status done = act(static_cast<action>(*command & 3), length, at); !done) return done;
        }
        if (written_ != target_.size()) return broken_at(reader_.where(), "the actions end before the target is whole");
        return platform::Status::success();
    }

   private:
    platform::Status act(action kind, std::uint64_t length, std::size_t at) {
        switch (kind) {
            case source_read:
                if (written_ + length > source_.size()) return broken_at(at, "a SourceRead reads past the source");
                copy(source_.substr(written_, length));
                return platform::Status::success();
            case target_read: {
                const std::optional<std::string_view> bytes = reader_.bytes(length);
                if (!bytes) return broken_at(at, "a TargetRead runs into the footer");
                copy(*bytes);
                return platform::Status::success();
            }
            case source_copy:
                if (!step_cursor(reader_, source_cursor_) || source_cursor_ + length > source_.size())
                    return broken_at(at, "a SourceCopy reads outside the source");
                copy(source_.substr(source_cursor_, length));
                source_cursor_ += length;
                return platform::Status::success();
            case target_copy:
                // Checking the start is enough: both places advance together, so the cursor stays
                // behind written_. With only "A" written, cursor 0 and length 3 make "AAAA".
                if (!step_cursor(reader_, target_cursor_) || target_cursor_ >= written_)
                    return broken_at(at, "a TargetCopy reads what the target does not hold yet");
                // A byte at a time: a copy that overlaps what it writes repeats what it has read.
                for (std::uint64_t i = 0; i < length; ++i) target_[written_++] = target_[target_cursor_++];
                return platform::Status::success();
        }
        return platform::Status::success();
    }

    void copy(std::string_view bytes) {
        std::copy(bytes.begin(), bytes.end(), target_.begin() + static_cast<std::ptrdiff_t>(written_));
        written_ += bytes.size();
    }

    patch_reader reader_;
    std::string_view source_;
    std::string& target_;
    std::size_t written_ = 0;
    std::uint64_t source_cursor_ = 0;
    std::uint64_t target_cursor_ = 0;
};

}  // namespace

platform::Status apply_bps(std::string_view patch, const patch_ends& ends, std::string_view source,
                           std::string& target) {
    return bps_run(patch, ends, source, target).run();
}

}  // namespace patch
