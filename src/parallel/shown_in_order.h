#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

namespace parallel {

// Shows what many threads find in many items in the items' order, each piece as soon as every
// item before its own has been shown whole: the pieces of the first item not yet finished are
// shown as they come, those of later items are kept until it is. Any thread may call; show, and
// shown for each item once all of it is, run under a lock, one call at a time.
template <typename Piece>
class shown_in_order {
   public:
    explicit shown_in_order(std::function<void(std::size_t item, const Piece&)> show,
                            std::function<void(std::size_t item)> shown = {})
        : show_(std::move(show)), shown_(std::move(shown)) {}

    void add(std::size_t item, Piece piece) {
        const std::lock_guard lock(guard_);
        if (item == first_unfinished_)
            show_(item, piece);
        else
            kept_[item].pieces.push_back(std::move(piece));
    }

    // The item has no more pieces: it and the finished items after it are shown, and the pieces
    // of the next unfinished one kept so far.
    void finish(std::size_t item) {
        const std::lock_guard lock(guard_);
        kept_[item].finished = true;
        for (auto next = kept_.find(first_unfinished_); next != kept_.end(); next = kept_.find(first_unfinished_)) {
            for (const Piece& piece : next->second.pieces) show_(first_unfinished_, piece);
            if (!next->second.finished) {
                next->second.pieces.clear();
                break;
            }
            kept_.erase(next);
            if (shown_) shown_(first_unfinished_);
            ++first_unfinished_;
        }
    }

   private:
    struct kept_item {
        std::vector<Piece> pieces;
        bool finished = false;
    };

    std::function<void(std::size_t item, const Piece&)> show_;
    std::function<void(std::size_t item)> shown_;
    std::mutex guard_;
    std::size_t first_unfinished_ = 0;
    std::map<std::size_t, kept_item> kept_;
};

}  // namespace parallel
