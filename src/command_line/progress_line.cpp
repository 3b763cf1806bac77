#include "command_line/progress_line.h"

namespace command_line {

void progress_line::update(std::size_t finished, std::size_t total) {
    if (!enabled_) return;
    const auto now = std::chrono::steady_clock::now();
    if (now - start_ < std::chrono::milliseconds(500) || now - last_ < std::chrono::milliseconds(100)) {
        if (finished != total || !shown_) return;
    }
    last_ = now;
    shown_ = true;
    err_ << '\r' << doing_ << ' ' << finished << " of " << total << " files" << std::flush;
}

void progress_line::clear() {
    if (!shown_) return;
    // Back to the line's start, and the rest of the line erased.
    err_ << "\r\x1b[K" << std::flush;
    shown_ = false;
}

}  // namespace command_line
