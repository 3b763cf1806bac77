#pragma once

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace text {

// Sorts names without regard to case, ties broken by the exact bytes (caseless_less).
void sort_caseless(std::vector<std::string>& names);

// The same order for names that arrive one by one, from a directory read say. Full batches are
// sorted and merged into the names so far on a thread of its own while the caller reads on, so
// that once the last name is in only the last batch remains to be sorted and merged.
class caseless_sorter {
   public:
    // Room is reserved for expected names, which spares the copies of growing; room never used
    // costs nothing but addresses.
    explicit caseless_sorter(std::size_t expected);
    caseless_sorter(const caseless_sorter&) = delete;
    caseless_sorter& operator=(const caseless_sorter&) = delete;
    ~caseless_sorter();

    void add(std::string_view name);
    // All names added, in order. The sorter serves once.
    std::vector<std::string> sorted() &&;

   private:
    void hand_over();
    void merge_batches();
    void finish_worker();

    std::vector<std::string> batch_;
    std::size_t handed_ = 0;
    std::mutex guard_;
    std::condition_variable arrived_;
    std::vector<std::vector<std::string>> waiting_;
    std::vector<std::vector<std::string>> spent_;  // emptied batches, their memory kept for reuse
    bool finished_ = false;
    std::vector<std::string> merged_;
    std::thread worker_;
};

}  // namespace text
