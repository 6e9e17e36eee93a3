#pragma once
// The registry the action manager, the scheduler and the event dispatcher share: entries in the
// order they were added, where removing one only marks it dead (its tombstone stays) and lets go
// of what it held at once. The dead are dropped in one pass once they outnumber the living, and
// never while the list is being walked, so positions stay valid while callbacks add and remove.
//
//     TombstoneList<Entry> list;                 // Entry has a `bool dead`
//     list.push(entry);
//     list.bury(list[i]);                        // then let go of its payload
//     { auto walk = list.walk(); ... }           // no compaction until the walk ends
//     list.sweep([](auto& entries) { ... });     // reindex after a compaction
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "engine/base/position_index.h"

namespace engine {

template <class Entry, class Storage = std::vector<Entry>> class TombstoneList {
public:
    // Slots, the dead included: positions run from 0 to size() - 1.
    std::size_t size() const { return entries_.size(); }
    std::size_t liveCount() const { return entries_.size() - dead_; }
    Entry& operator[](std::size_t i) { return entries_[i]; }
    const Entry& operator[](std::size_t i) const { return entries_[i]; }
    auto begin() { return entries_.begin(); }
    auto end() { return entries_.end(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

    // Appends a live entry and returns its position.
    std::size_t push(Entry entry) {
        entry.dead = false;
        entries_.push_back(std::move(entry));
        return entries_.size() - 1;
    }

    // Marks a live entry dead; the caller lets go of what it held.
    void bury(Entry& entry) {
        entry.dead = true;
        ++dead_;
    }
    void buryAll() {
        for (Entry& e : entries_) {
            e.dead = true;
        }
        dead_ = entries_.size();
    }

    // Calls fn(entry) for each live entry at these positions. It walks a copy of them, because
    // letting go of an entry's payload may release nodes that remove entries of their own.
    template <class Fn> void forEachLiveAt(std::span<const std::uint32_t> found, Fn fn) {
        const std::vector<std::uint32_t> positions(found.begin(), found.end());
        for (std::uint32_t i : positions) {
            if (i < entries_.size() && !entries_[i].dead) {
                fn(entries_[i]);
            }
        }
    }

    // While a walk is on (nested ones too), sweep() leaves the list as it is.
    class Walk {
    public:
        explicit Walk(TombstoneList& list) : list_(list) { ++list_.walking_; }
        ~Walk() { --list_.walking_; }
        Walk(const Walk&) = delete;
        Walk& operator=(const Walk&) = delete;

    private:
        TombstoneList& list_;
    };
    [[nodiscard]] Walk walk() { return Walk(*this); }
    bool walking() const { return walking_ > 0; }

    // Drops the dead once they outnumber the living and no walk is on, then calls
    // reindex(compacted entries). The dead go only after that, when the list is consistent again:
    // releasing one may start a removal of its own. Returns whether it compacted.
    template <class Reindex> bool sweep(Reindex reindex) {
        if (walking_ > 0 || !worthCompacting(dead_, entries_.size())) {
            return false;
        }
        Storage doomed;
        Storage kept;
        for (Entry& e : entries_) {
            (e.dead ? doomed : kept).push_back(std::move(e));
        }
        entries_.swap(kept);
        dead_ = 0;
        reindex(entries_);
        return true;
    }

    // Empties the list (a reset) and hands back the old entries, all dead, for the caller to let
    // go once its own indexes are cleared. A walk under way sees generation() change and stops.
    [[nodiscard]] Storage takeAll() {
        ++generation_;
        Storage doomed;
        doomed.swap(entries_);
        dead_ = 0;
        for (Entry& e : doomed) {
            e.dead = true;
        }
        return doomed;
    }
    unsigned generation() const { return generation_; }

private:
    Storage entries_;
    std::size_t dead_ = 0;
    unsigned generation_ = 0;
    int walking_ = 0;
};

} // namespace engine
