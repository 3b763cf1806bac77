#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/status.h"

namespace report {

// How a list job ended.
struct list_outcome {
    platform::Status written;  // success too where the job was stopped and wrote nothing
    bool stopped = false;
    std::size_t untold_unreadable = 0;  // unreadable files beyond those told one by one
};

// The ROM list of a folder's entries written to a file on a thread of its own, so that a window
// stays responsive and may stop it. What it tells its listener, always on its own thread:
// - the first few files that could not be read, one by one; the list waits for each to be
//   answered (answered()), as one thread showing a message box would;
// - its progress, once it has taken long enough to show, and then now and then;
// - how it ended, last.
// stop() ends it after the file in hand; an existing file then stays as it was.
class list_job {
   public:
    struct listener {
        std::function<void(const std::string& path, const platform::Status& status)> unreadable;
        std::function<void(std::size_t done, std::size_t total)> progress;
        std::function<void(const list_outcome& outcome)> ended;
        // After each file, unthrottled: tests and benchmarks slow the list with it.
        std::function<void()> after_each_file;
    };

    // Unreadable files told one by one; the rest are counted in the outcome.
    static constexpr std::size_t told_unreadable = 5;

    list_job(std::string name, std::string directory, std::vector<std::string> entries, listener heard);
    // Stops the job and waits for its thread.
    ~list_job();
    list_job(const list_job&) = delete;
    list_job& operator=(const list_job&) = delete;

    const std::string& name() const { return name_; }
    void stop() { worker_.request_stop(); }
    // The last unreadable file told has been answered: the list goes on.
    void answered();

   private:
    list_outcome run(const std::stop_token& stop);
    void wait_for_answer(const std::stop_token& stop);

    std::string name_, directory_;
    std::vector<std::string> entries_;
    listener heard_;
    std::mutex guard_;
    std::condition_variable_any answered_cv_;
    bool answered_ = false;
    // Last, so that it is stopped and joined before anything it uses goes.
    std::jthread worker_;
};

}  // namespace report
