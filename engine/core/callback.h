#pragma once
// Callbacks that cannot outlive their owner.
//
// A callback handed to a tween, a skeleton listener or a button is bound to
// the component it belongs to: it keeps a handle to that component and is
// skipped, quietly, once the component has been destroyed. Nothing captures
// a raw `this`:
//
//     tween.onComplete(eng::bind(*this, &StartScreen::SlideAway));
//     tween.onComplete(eng::bind(*this, [](StartScreen& self) { self.Finish(); }));
//
// The bound callable receives the owner, resolved from its handle, as its
// first argument. Bind once the component is attached (awake, start or
// later), not in its constructor. A callback made from a plain callable has no owner and runs
// as long as it is held. The game's callback values (rv::Function) carry the
// same owner guard and keep it when they are handed to the engine.
#include <cstddef>
#include <functional>
#include <type_traits>
#include <utility>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/ref.h"

namespace eng {

// The component a callback belongs to, if any.
class CallbackOwner {
public:
    CallbackOwner() = default;
    // A component that is not attached yet (still under construction) has no
    // handle: the owner stays unset and the callback unguarded.
    explicit CallbackOwner(const Component& component) {
        if (!component.attached() || !component.id()) return;
        component_ = Ref<Component>(const_cast<Component*>(&component));
        bound_ = true;
    }

    // The receiver's owner guard: set when it is an attached component,
    // unset for anything else.
    template <class T>
    static CallbackOwner of(const T* receiver) {
        if constexpr (std::is_base_of_v<Component, T>) {
            if (receiver != nullptr) return CallbackOwner(static_cast<const Component&>(*receiver));
        }
        return {};
    }

    // Whether the callback belongs to a component at all.
    bool bound() const { return bound_; }
    // Bound, and that component has been destroyed since.
    bool gone() const { return bound_ && !component_; }
    // The owner while it lives, else null.
    Component* get() const { return component_.get(); }
    const Ref<Component>& component() const { return component_; }

private:
    Ref<Component> component_;
    bool bound_ = false;
};

// Callables that carry their own owner guard (eng::bind results, rv::Function).
template <class F>
concept OwnedCallable = requires(const F& f) {
    { f.callbackOwner() } -> std::convertible_to<const CallbackOwner&>;
};

// A callable bound to an owner component: calls `f(owner, args...)` while the
// owner lives and nothing afterwards. `f` is a method of the owner or any
// callable taking the owner first. Made by eng::bind.
template <class Owner, class F>
class OwnerBound {
public:
    OwnerBound(Owner& owner, F f) : owner_(owner), f_(std::move(f)) {}

    template <class... A>
        requires std::is_invocable_v<const F&, Owner&, A...>
    void operator()(A&&... args) const {
        if (Component* alive = owner_.get()) std::invoke(f_, static_cast<Owner&>(*alive), std::forward<A>(args)...);
    }

    const CallbackOwner& callbackOwner() const { return owner_; }

private:
    CallbackOwner owner_;
    F f_;
};

template <class Owner, class F>
OwnerBound<Owner, F> bind(Owner& owner, F f) {
    static_assert(std::is_base_of_v<Component, std::remove_const_t<Owner>>,
                  "callbacks are bound to a component; plain objects are owned by one");
    // A component gets its handle when it is attached; bound before that (in
    // its constructor) the callback could never find it again.
    if (!owner.attached() || !owner.id())
        log::error("callback", "a callback was bound to a component that is not attached yet; it will never run");
    return OwnerBound<Owner, F>(owner, std::move(f));
}

// A callback value: empty, a plain callable, or one bound to an owner
// component. Calling an empty callback, or one whose owner is gone, does
// nothing.
template <class... Args>
class Callback {
public:
    Callback() = default;
    Callback(std::nullptr_t) {}

    template <class F>
        requires(!std::is_same_v<std::decay_t<F>, Callback> && !std::is_same_v<std::decay_t<F>, std::nullptr_t> &&
                 std::is_invocable_v<const std::decay_t<F>&, Args...>)
    Callback(F&& f) : owner_(ownerOf(f)) {
        if (isEmpty(f)) return;  // an empty std::function or rv::Function
        call_ = std::forward<F>(f);
    }

    explicit operator bool() const { return static_cast<bool>(call_); }
    // Set, and its owner (if it has one) still alive.
    bool callable() const { return call_ && !owner_.gone(); }
    const CallbackOwner& owner() const { return owner_; }

    void operator()(Args... args) const {
        if (!callable()) return;
        call_(std::forward<Args>(args)...);
    }

private:
    template <class F>
    static CallbackOwner ownerOf(const F& f) {
        if constexpr (OwnedCallable<F>) return f.callbackOwner();
        else return {};
    }
    template <class F>
    static bool isEmpty(const F& f) {
        if constexpr (std::is_constructible_v<bool, const F&>) return !static_cast<bool>(f);
        else return false;
    }

    CallbackOwner owner_;
    std::function<void(Args...)> call_;
};

}  // namespace eng
