#pragma once
// A bounded single-producer/single-consumer queue of trivially copyable values.
// One thread pushes, one other thread pops; neither ever blocks or allocates
// after construction. Used to hand mixer commands to the audio callback.
#include <atomic>
#include <cstddef>
#include <type_traits>
#include <vector>

namespace eng {

template <typename T>
class SpscQueue {
    static_assert(std::is_trivially_copyable_v<T>);
    // The audio callback must never wait on a lock hidden inside an atomic.
    static_assert(std::atomic<std::size_t>::is_always_lock_free, "queue indices must be lock-free atomics");

public:
    // Holds up to `capacity` values.
    explicit SpscQueue(std::size_t capacity) : slots_(capacity + 1) {}
    SpscQueue(const SpscQueue&) = delete;
    SpscQueue& operator=(const SpscQueue&) = delete;

    // Producer side. False when full (the value is not stored).
    bool push(const T& value) {
        const std::size_t tail = tail_.load(std::memory_order_relaxed);
        const std::size_t next = advance(tail);
        if (next == head_.load(std::memory_order_acquire)) return false;
        slots_[tail] = value;
        tail_.store(next, std::memory_order_release);
        return true;
    }

    // Consumer side. False when empty.
    bool pop(T& out) {
        const std::size_t head = head_.load(std::memory_order_relaxed);
        if (head == tail_.load(std::memory_order_acquire)) return false;
        out = slots_[head];
        head_.store(advance(head), std::memory_order_release);
        return true;
    }

    std::size_t capacity() const { return slots_.size() - 1; }

private:
    std::size_t advance(std::size_t index) const { return index + 1 == slots_.size() ? 0 : index + 1; }

    std::vector<T> slots_;
    alignas(64) std::atomic<std::size_t> head_{0};
    alignas(64) std::atomic<std::size_t> tail_{0};
};

}  // namespace eng
