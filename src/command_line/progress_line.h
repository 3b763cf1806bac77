#pragma once

#include <chrono>
#include <cstddef>
#include <ostream>
#include <string>

#include "command_line/run_setting.h"

namespace command_line {

// A progress line on a terminal ("Listing 5 of 9 files"), once the work has taken half a second,
// at most ten times a second. Whoever writes another line to the same terminal clears it first;
// the next update draws it again. A line still shown at the end is left standing.
class progress_line {
   public:
    progress_line(std::ostream& err, bool enabled, std::string doing)
        : err_(err), enabled_(enabled), doing_(std::move(doing)) {}
    ~progress_line() {
        if (shown_) err_ << '\n';
    }
    progress_line(const progress_line&) = delete;
    progress_line& operator=(const progress_line&) = delete;

    void update(std::size_t finished, std::size_t total);
    void clear();

   private:
    std::ostream& err_;
    bool enabled_;
    std::string doing_;
    bool shown_ = false;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point last_{};
};

// Progress is shown on a terminal only where what the run finds goes elsewhere.
inline bool shows_progress(const run_setting& setting) { return setting.err_is_terminal && !setting.out_is_terminal; }

}  // namespace command_line
