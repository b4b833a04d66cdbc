#pragma once
// A list of callbacks raised together. Listeners are removed by equality, so
// the listener that added `Function<>(this, &Label::Refresh)` removes it by
// building the same callback again.
#include <algorithm>
#include <vector>

#include "game/framework/function.h"

namespace rv {

template <class... Args>
class Event {
public:
    void Add(const Function<Args...>& listener) {
        if (listener) _listeners.push_back(listener);
    }
    // Removes one registration of `listener`, the latest.
    void Remove(const Function<Args...>& listener) {
        auto found = std::find(_listeners.rbegin(), _listeners.rend(), listener);
        if (found != _listeners.rend()) _listeners.erase(std::next(found).base());
    }
    void Clear() { _listeners.clear(); }
    bool Empty() const { return _listeners.empty(); }

    // Calls the listeners present when raising starts, in the order added; a
    // listener may add or remove listeners meanwhile.
    void Invoke(Args... args) const {
        const std::vector<Function<Args...>> listeners = _listeners;
        for (const auto& listener : listeners) listener(args...);
    }

private:
    std::vector<Function<Args...>> _listeners;
};

}  // namespace rv
