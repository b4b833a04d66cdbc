#pragma once
// A stack whose first N entries live inside it: scene walks run many times a
// frame, and the stack of a usual scene never reaches the heap.
#include <array>
#include <cstddef>
#include <vector>

namespace eng {

template <class T, std::size_t N>
class InlineStack {
public:
    bool empty() const { return size_ == 0; }

    void push(T value) {
        if (size_ < N) inline_[size_] = value;
        else spill_.push_back(value);
        ++size_;
    }

    // Only on a stack that is not empty.
    T pop() {
        --size_;
        if (size_ < N) return inline_[size_];
        T value = spill_.back();
        spill_.pop_back();
        return value;
    }

private:
    std::array<T, N> inline_;  // written before read: not cleared on every walk
    std::vector<T> spill_;
    std::size_t size_ = 0;
};

}  // namespace eng
