#pragma once
// Undo and redo of an editing window: the steps done since the window was
// opened, each a short text ("Delete row 3") and the change it made, kept as
// a value that the model takes back (undo) or makes again (redo). A step
// recorded after an undo drops the steps that could have been redone. The
// model owns its history and knows how to apply its own kind of change; the
// history only keeps the order.
//
// Splice<T> is the change of a list: at a position, some items taken out and
// others put in. Undoing it puts the old items back. A row, a node with its
// variables or a whole table all fit it, and only what changed is kept.

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace braidor {

template <class Change>
class EditHistory {
public:
    // At most `limit` steps are kept, and steps of at most `budget` weight
    // together (what a step holds: rows, nodes, cells); the oldest go first,
    // the last step always stays.
    explicit EditHistory(std::size_t limit = 1000, std::size_t budget = SIZE_MAX)
        : limit_(limit == 0 ? 1 : limit), budget_(budget) {}

    // The step was just done.
    void record(std::string text, Change change, std::size_t weight = 1) {
        for (std::size_t i = done_; i < steps_.size(); ++i) weight_ -= steps_[i].weight;
        steps_.erase(steps_.begin() + static_cast<std::ptrdiff_t>(done_), steps_.end());
        steps_.push_back({std::move(text), std::move(change), {}, weight});
        weight_ += weight;
        std::size_t dropped = 0;
        while (steps_.size() - dropped > 1 && (steps_.size() - dropped > limit_ || weight_ > budget_))
            weight_ -= steps_[dropped++].weight;
        steps_.erase(steps_.begin(), steps_.begin() + static_cast<std::ptrdiff_t>(dropped));
        done_ = steps_.size();
    }
    // The same, but when `merge_key` is not empty and the last step has the
    // same key (and nothing was undone since), the two become one step: the
    // older one's text, its change extended by `extend(older, newer)`.
    template <class Extend>
    void record_merging(std::string text, Change change, const std::string& merge_key, Extend&& extend) {
        if (!merge_key.empty() && done_ == steps_.size() && done_ > 0 && steps_[done_ - 1].merge_key == merge_key) {
            extend(steps_[done_ - 1].change, std::move(change));
            return;
        }
        record(std::move(text), std::move(change));
        steps_.back().merge_key = merge_key;
    }
    // The next step cannot be merged into the last one.
    void seal() {
        if (done_ > 0) steps_[done_ - 1].merge_key.clear();
    }

    bool can_undo() const { return done_ > 0; }
    bool can_redo() const { return done_ < steps_.size(); }
    std::size_t undo_count() const { return done_; }
    std::size_t redo_count() const { return steps_.size() - done_; }
    // The text of the step Undo (Redo) would take back (make again), or "".
    const std::string& undo_text() const { return can_undo() ? steps_[done_ - 1].text : empty_; }
    const std::string& redo_text() const { return can_redo() ? steps_[done_].text : empty_; }

    // The change to take back, and the history moves one step back; nothing
    // when there is none.
    const Change* undo() {
        if (!can_undo()) return nullptr;
        --done_;
        steps_[done_].merge_key.clear();
        return &steps_[done_].change;
    }
    // The change to make again, and the history moves one step on.
    const Change* redo() {
        if (!can_redo()) return nullptr;
        return &steps_[done_++].change;
    }

    void clear() {
        steps_.clear();
        done_ = 0;
        weight_ = 0;
    }

private:
    struct Step {
        std::string text;
        Change change;
        std::string merge_key;
        std::size_t weight = 1;
    };
    std::vector<Step> steps_;
    std::size_t done_ = 0;  // steps_[0 .. done_) are done, the rest can be redone
    std::size_t limit_;
    std::size_t budget_;
    std::size_t weight_ = 0;  // of all steps kept
    inline static const std::string empty_;
};

template <class T>
struct Splice {
    std::size_t at = 0;
    std::vector<T> removed;   // the items that stood at `at` before
    std::vector<T> inserted;  // the items that stand there after
};

// Makes the splice (redo) on items that hold `removed` at `at`.
template <class T>
void apply_splice(std::vector<T>& items, const Splice<T>& splice) {
    const auto at = items.begin() + static_cast<std::ptrdiff_t>(splice.at);
    const auto kept = items.erase(at, at + static_cast<std::ptrdiff_t>(splice.removed.size()));
    items.insert(kept, splice.inserted.begin(), splice.inserted.end());
}

// Takes the splice back (undo) on items that hold `inserted` at `at`.
template <class T>
void revert_splice(std::vector<T>& items, const Splice<T>& splice) {
    const auto at = items.begin() + static_cast<std::ptrdiff_t>(splice.at);
    const auto kept = items.erase(at, at + static_cast<std::ptrdiff_t>(splice.inserted.size()));
    items.insert(kept, splice.removed.begin(), splice.removed.end());
}

// A change made of several splices, made in order and taken back in the
// reverse order.
template <class T>
void apply_splices(std::vector<T>& items, const std::vector<Splice<T>>& splices) {
    for (const Splice<T>& splice : splices) apply_splice(items, splice);
}
template <class T>
void revert_splices(std::vector<T>& items, const std::vector<Splice<T>>& splices) {
    for (auto it = splices.rbegin(); it != splices.rend(); ++it) revert_splice(items, *it);
}

// "3" or "3-5": rows or places first ... last, as the user counts them.
inline std::string place_range_text(int first, int last) {
    return first == last ? std::to_string(first) : std::to_string(first) + "-" + std::to_string(last);
}

}  // namespace braidor
