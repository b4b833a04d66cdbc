#pragma once
// Generational slots: the one way the engine keeps things that handles name
// (scene objects, components, tweens, mixer voices).
//
// A slot holds one value and a generation. A key is the slot's index plus the
// generation it was handed out with; releasing a slot moves its generation on,
// so every key to the old occupant reads as none from then on, even after the
// slot is reused. Free slots are reused last-freed first.
//
//     eng::SlotPool<std::string> names;
//     eng::SlotKey a = names.insert("first");
//     names.release(a.index);                 // *names.find(a) is gone
//     eng::SlotKey b = names.insert("second"); // same index, newer generation
//     names.find(a);                           // null
//
// Generations count 1, 2, ... 0xFFFFFFFF and then start again at 1: 0 is never
// handed out, so an all-zero key always means none.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

namespace eng {

struct SlotKey {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0: none
    constexpr explicit operator bool() const { return generation != 0; }
    constexpr bool operator==(const SlotKey&) const = default;
};

// The wrap rule of every generation in the engine.
constexpr std::uint32_t nextSlotGeneration(std::uint32_t generation) {
    return generation == 0xFFFFFFFFu ? 1u : generation + 1;
}

template <class T>
class SlotPool {
public:
    static constexpr std::size_t kUncapped = std::numeric_limits<std::size_t>::max();

    // `capacity` caps the number of slots; insert fails once every slot is taken.
    explicit SlotPool(std::size_t capacity = kUncapped) : capacity_(capacity) {
        if (capacity_ != kUncapped) slots_.reserve(capacity_);
    }

    // Puts `value` into a free slot (or a new one) and returns its key; none
    // when the pool is capped and full.
    SlotKey insert(T value) {
        std::uint32_t index = 0;
        if (!free_.empty()) {
            index = free_.back();
            free_.pop_back();
        } else {
            if (slots_.size() >= capacity_) return {};
            index = static_cast<std::uint32_t>(slots_.size());
            slots_.emplace_back();
        }
        Slot& slot = slots_[index];
        slot.value = std::move(value);
        slot.live = true;
        ++liveCount_;
        return {index, slot.generation};
    }

    // The value under `key`, or null once its slot was released.
    T* find(SlotKey key) {
        if (key.index >= slots_.size()) return nullptr;
        Slot& slot = slots_[key.index];
        return slot.live && slot.generation == key.generation ? &slot.value : nullptr;
    }
    const T* find(SlotKey key) const { return const_cast<SlotPool*>(this)->find(key); }

    // The value of a live slot by index (the caller knows it is live).
    T& at(std::uint32_t index) { return slots_[index].value; }
    const T& at(std::uint32_t index) const { return slots_[index].value; }
    // The current key of a live slot.
    SlotKey keyOf(std::uint32_t index) const { return {index, slots_[index].generation}; }

    // Ends the slot's occupancy: every key to it reads as none from now on and
    // the slot is free for reuse. Returns the value so that the caller decides
    // when it is destroyed; nothing when the slot was not live.
    std::optional<T> release(std::uint32_t index) {
        if (index >= slots_.size() || !slots_[index].live) return std::nullopt;
        Slot& slot = slots_[index];
        slot.live = false;
        slot.generation = nextSlotGeneration(slot.generation);
        std::optional<T> value(std::move(slot.value));
        slot.value = T{};
        free_.push_back(index);
        --liveCount_;
        return value;
    }

    std::size_t liveCount() const { return liveCount_; }
    // Slots made so far: at() takes any index below this.
    std::size_t madeCount() const { return slots_.size(); }
    std::size_t freeCount() const {
        // An uncapped pool has room for any number more; count the made slots.
        const std::size_t unmade = capacity_ == kUncapped ? 0 : capacity_ - slots_.size();
        return free_.size() + unmade;
    }

private:
    struct Slot {
        T value{};
        std::uint32_t generation = 1;
        bool live = false;
    };

    std::vector<Slot> slots_;
    std::vector<std::uint32_t> free_;
    std::size_t capacity_ = kUncapped;
    std::size_t liveCount_ = 0;
};

}  // namespace eng
