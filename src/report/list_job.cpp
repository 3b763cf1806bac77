/*
 * Makes a ROM list file on a worker thread that starts with the object and reports through the
 * listener. Each of the first few unreadable files holds the worker until another thread calls
 * answered() or a stop is requested; answered_, under guard_, carries that answer across. The
 * outcome goes to the listener last.
 */
#include "report/list_job.h"

#include <chrono>

#include "report/rom_list.h"

namespace report {
namespace {

// A list shows its progress once it has taken this long, and updates it at most this often.
constexpr std::chrono::milliseconds progress_after{500};
constexpr std::chrono::milliseconds progress_every{50};

}  // namespace

list_job::list_job(std::string name, std::string directory, std::vector<std::string> entries, listener heard)
    : name_(std::move(name)),
      directory_(std::move(directory)),
      entries_(std::move(entries)),
      heard_(std::move(heard)),
      worker_([this](const std::stop_token& stop) {
          const list_outcome outcome = run(stop);
          if (heard_.ended) heard_.ended(outcome);
      }) {}

list_job::~list_job() { stop(); }

void list_job::answered() {
    {
        const std::lock_guard lock(guard_);
        answered_ = true;
    }
    answered_cv_.notify_one();
}

void list_job::wait_for_answer(const std::stop_token& stop) {
    std::unique_lock lock(guard_);
    // An answer given before the wait begins is not lost, as the flag stays set. A stop request
    // ends the wait too, so joining the thread does not hang on an unanswered file.
    answered_cv_.wait(lock, stop, [this] { return answered_; });
    answered_ = false;
}

list_outcome list_job::run(const std::stop_token& stop) {
    list_outcome outcome;
    std::size_t unreadable = 0;
    const auto started = std::chrono::steady_clock::now();
    auto last_progress = started;
    rom_list_observer observer;
    observer.stop = stop;
    observer.unreadable = [&](const std::string& path, const platform::Status& status) {
        if (++unreadable > told_unreadable) return;
        if (heard_.unreadable) heard_.unreadable(path, status);
        wait_for_answer(stop);
    };
    observer.progress = [&](std::size_t done, std::size_t total) {
        if (heard_.after_each_file) heard_.after_each_file();
        const auto now = std::chrono::steady_clock::now();
        // Progress at 480 ms is withheld, at 500 ms told, at 530 ms withheld and at 550 ms told.
        if (now - started < progress_after || now - last_progress < progress_every) return;
        last_progress = now;
        if (heard_.progress) heard_.progress(done, total);
    };
    bool stopped = false;
    try {
        outcome.written = write_list_file(name_, [&](const list_sink& sink) {
            const list_end end = rom_list(directory_, entries_, observer, sink);
            // Kept apart from the status, since write_list_file returns success for a stopped list
            // too.
            stopped = end.stopped;
            return end;
        });
    } catch (...) {
        outcome.written = platform::Status::from_exception(std::current_exception());
    }
    outcome.stopped = stopped;
    // Eight unreadable files give 3 here, five or fewer give 0; without the test the unsigned
    // subtraction would wrap.
    outcome.untold_unreadable = unreadable > told_unreadable ? unreadable - told_unreadable : 0;
    return outcome;
}

}  // namespace report
