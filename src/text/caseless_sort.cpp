#include "text/caseless_sort.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <system_error>
#include <utility>

#include "text/text_case.h"

namespace text {
namespace {

// The first sixteen folded bytes of a name as two big-endian numbers, and where the name is.
struct sort_key {
    std::uint64_t high = 0;
    std::uint64_t low = 0;
    std::uint32_t index = 0;
};

// Names and their keys; once sorted, each key stands at its name's place.
struct keyed_names {
    std::vector<std::string> names;
    std::vector<sort_key> keys;
};

// Batches grow with the names handed over, so that merging each into the names so far costs
// a constant factor over one sort, whatever the directory's size.
std::size_t batch_limit(std::size_t handed) { return std::max<std::size_t>(4096, handed / 8); }

// Comparing the numbers compares those bytes as unsigned, and a shorter name's zero padding
// sorts it first, as no name holds a zero byte. Most names differ within them, so the full
// comparison is rare.
sort_key key_of(const std::string& name, std::uint32_t index) {
    unsigned char bytes[16] = {};
    std::memcpy(bytes, name.data(), std::min(name.size(), sizeof bytes));
    std::uint64_t words[2] = {};
    for (std::size_t i = 0; i < sizeof bytes; ++i)
        words[i / 8] = (words[i / 8] << 8) | static_cast<unsigned char>(lowered(static_cast<char>(bytes[i])));
    return {words[0], words[1], index};
}

bool key_less(const sort_key& a, const std::string& a_name, const sort_key& b, const std::string& b_name) {
    if (a.high != b.high) return a.high < b.high;
    if (a.low != b.low) return a.low < b.low;
    return caseless_less(a_name, b_name);
}

// Moves each name to its place in the sorted keys, one cycle of the permutation at a time; a key
// whose name has arrived is marked by pointing at its own place.
void arrange(keyed_names& sorted) {
    std::vector<std::string>& names = sorted.names;
    std::vector<sort_key>& keys = sorted.keys;
    for (std::uint32_t start = 0; start < keys.size(); ++start) {
        if (keys[start].index == start) continue;
        std::string first = std::move(names[start]);
        std::uint32_t place = start;
        while (keys[place].index != start) {
            const std::uint32_t from = keys[place].index;
            names[place] = std::move(names[from]);
            keys[place].index = place;
            place = from;
        }
        names[place] = std::move(first);
        keys[place].index = place;
    }
}

keyed_names sorted_names(std::vector<std::string> names) {
    keyed_names sorted{std::move(names), {}};
    sorted.keys.reserve(sorted.names.size());
    for (std::size_t i = 0; i < sorted.names.size(); ++i)
        sorted.keys.push_back(key_of(sorted.names[i], static_cast<std::uint32_t>(i)));
    std::sort(sorted.keys.begin(), sorted.keys.end(), [&all = sorted.names](const sort_key& a, const sort_key& b) {
        return key_less(a, all[a.index], b, all[b.index]);
    });
    arrange(sorted);
    return sorted;
}

// Merges the sorted batch into the sorted names so far, in place from the back: only the
// batch's own room is new memory, which costs more to touch the first time than the merge itself.
// The names so far keep no keys; a key costs less to make again than to keep.
void merge_into(std::vector<std::string>& merged, keyed_names& batch) {
    std::size_t i = merged.size(), j = batch.names.size(), k = i + j;
    merged.resize(k);
    while (j > 0) {
        --k;
        if (i > 0 && key_less(batch.keys[j - 1], batch.names[j - 1], key_of(merged[i - 1], 0), merged[i - 1])) {
            --i;
            merged[k] = std::move(merged[i]);
        } else {
            --j;
            merged[k] = std::move(batch.names[j]);
        }
    }
}

}  // namespace

void sort_caseless(std::vector<std::string>& names) { names = sorted_names(std::move(names)).names; }

caseless_sorter::caseless_sorter(std::size_t expected) {
    try {
        merged_.reserve(expected);
    } catch (const std::bad_alloc&) {
        // Only a hint: the names grow their room as they come.
    }
}

caseless_sorter::~caseless_sorter() { finish_worker(); }

void caseless_sorter::add(std::string_view name) {
    if (batch_.empty()) batch_.reserve(batch_limit(handed_));
    batch_.emplace_back(name);
    if (batch_.size() >= batch_limit(handed_)) hand_over();
}

void caseless_sorter::hand_over() {
    handed_ += batch_.size();
    {
        const std::lock_guard lock(guard_);
        waiting_.push_back(std::move(batch_));
        batch_.clear();
        if (!spent_.empty()) {
            batch_ = std::move(spent_.back());
            spent_.pop_back();
        }
    }
    arrived_.notify_one();
    if (worker_.joinable()) return;
    try {
        worker_ = std::thread([this] { merge_batches(); });
    } catch (const std::system_error&) {
        // No thread to be had: the batches wait for sorted(), which merges them itself.
    }
}

void caseless_sorter::merge_batches() {
    std::unique_lock lock(guard_);
    for (;;) {
        arrived_.wait(lock, [this] { return finished_ || !waiting_.empty(); });
        if (waiting_.empty()) return;
        std::vector<std::string> batch = std::move(waiting_.front());
        waiting_.erase(waiting_.begin());
        lock.unlock();
        keyed_names sorted = sorted_names(std::move(batch));
        merge_into(merged_, sorted);
        sorted.names.clear();
        lock.lock();
        spent_.push_back(std::move(sorted.names));
    }
}

void caseless_sorter::finish_worker() {
    {
        const std::lock_guard lock(guard_);
        finished_ = true;
    }
    arrived_.notify_one();
    if (worker_.joinable()) worker_.join();
}

std::vector<std::string> caseless_sorter::sorted() && {
    // The last batch is sorted here while the worker merges the others.
    keyed_names last = sorted_names(std::move(batch_));
    finish_worker();
    for (std::vector<std::string>& batch : waiting_) {
        keyed_names sorted = sorted_names(std::move(batch));
        merge_into(merged_, sorted);
    }
    if (merged_.empty()) return std::move(last.names);
    merge_into(merged_, last);
    return std::move(merged_);
}

}  // namespace text
