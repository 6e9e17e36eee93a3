#pragma once
// Where an owner's entries sit in a list that only appends and, now and then, compacts. Lets the
// action manager, the scheduler and the event dispatcher find one node's entries without walking
// every entry, so tearing down N nodes costs N lookups rather than N walks of the list.
#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

namespace engine {

class PositionIndex {
public:
    void add(const void* owner, std::size_t position) {
        positions_[owner].push_back(std::uint32_t(position));
    }
    // May name entries that have since died: callers check each one.
    std::span<const std::uint32_t> positions(const void* owner) const {
        const auto it = positions_.find(owner);
        return it == positions_.end() ? std::span<const std::uint32_t>{} : std::span(it->second);
    }
    void forget(const void* owner) { positions_.erase(owner); }
    void clear() { positions_.clear(); }

    // After a compaction: owner(entry) for every entry, in list order.
    template <class Entries, class OwnerOf> void rebuild(const Entries& entries, OwnerOf ownerOf) {
        positions_.clear();
        for (std::size_t i = 0; i < entries.size(); ++i) {
            add(ownerOf(entries[i]), i);
        }
    }

private:
    std::unordered_map<const void*, std::vector<std::uint32_t>> positions_;
};

// Whether a list with this many dead entries out of size is worth compacting: once the dead
// outnumber the living, so every compaction is paid for by as many removals as it moves.
constexpr bool worthCompacting(std::size_t dead, std::size_t size) {
    return dead > 0 && dead * 2 >= size;
}

} // namespace engine
