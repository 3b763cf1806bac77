#pragma once

#include <cstddef>
#include <string>

#include "renaming/image_move.h"
#include "renaming/listener.h"

namespace renaming {

// How a run ended, worst last: a renaming refused, or trouble (a file that could not be read,
// moved or removed).
enum class outcome { done, refused, trouble };

struct run_counts {
    std::size_t renamed = 0, set_aside = 0, refused = 0;
    outcome result = outcome::done;
};

// The counts of a run and what it tells, as it goes.
class run_record {
   public:
    explicit run_record(const listener& listen) : listen_(listen) {}

    void told(const std::string& path, const std::string& reason, outcome kind = outcome::trouble);
    void refused(const std::string& path, const std::string& reason, outcome kind = outcome::refused);
    // Tells a file moved, or in a dry run to be moved.
    void moved(const std::string& from, const std::string& to) { listen_.moved(from, to); }
    // Tells the image's move and its followers', counting it renamed or set aside.
    void step_made(const image_move& step, bool set_aside);
    void made_worse(outcome kind);

    const listener& listen() const { return listen_; }
    const run_counts& counts() const { return counts_; }

   private:
    const listener& listen_;
    run_counts counts_;
};

// The run's last line: "dry run: would rename N, would set aside M, refused K", or after an
// applied run "renamed N, set aside M, refused K".
std::string summary_line(const run_counts& counts, bool applied);

}  // namespace renaming
