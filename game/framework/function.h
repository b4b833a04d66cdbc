#pragma once
// Callback values: one method bound to one receiver (or a free function), or
// empty. Two callbacks are equal when they name the same method on the same
// receiver, however separately they were made, so an owner can remove "its"
// callback by building it again. Calling an empty callback does nothing, and
// neither does calling one whose receiver is a scene component that has been
// destroyed since: the callback keeps a handle to it and checks it first
// (the engine's owner guard, eng::CallbackOwner, which it keeps when it is
// handed to a tween, a skeleton listener or a button).
//
//   Function<> onBack(this, &GameFlow::OnBack);
//   Function<CulturalRelic*> onPick(this, &LevelScreen::OnSelectLevel);
#include <cstddef>
#include <cstring>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/core/callback.h"
#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/ref.h"

namespace rv {

template <class... Args>
class Function {
public:
    Function() = default;
    Function(std::nullptr_t) {}

    // The receiver may be of a type derived from the method's class; it is
    // stored as the method's class so that both spellings compare equal.
    template <class Object, class Receiver>
        requires std::is_convertible_v<Object*, Receiver*>
    Function(Object* object, void (Receiver::*method)(Args...)) {
        Receiver* receiver = object;
        if (receiver == nullptr || method == nullptr) return;
        bind(receiver, method, &invokeMethod<Receiver, decltype(method)>);
        _owner = eng::CallbackOwner::of(receiver);
    }

    template <class Object, class Receiver>
        requires std::is_convertible_v<const Object*, const Receiver*>
    Function(const Object* object, void (Receiver::*method)(Args...) const) {
        const Receiver* receiver = object;
        if (receiver == nullptr || method == nullptr) return;
        bind(const_cast<Receiver*>(receiver), method, &invokeMethod<const Receiver, decltype(method)>);
        _owner = eng::CallbackOwner::of(receiver);
    }

    Function(void (*function)(Args...)) {
        if (function == nullptr) return;
        bind(nullptr, function, &invokeFree);
    }

    // A callable that is not a method (a lambda); copies of the result are
    // equal to each other and to nothing else.
    template <class Callable>
    static Function Of(Callable callable) {
        Function f;
        auto stored = std::make_shared<Callable>(std::move(callable));
        f._receiver = stored.get();
        f._keepAlive = std::move(stored);
        f._invoke = &invokeCallable<Callable>;
        return f;
    }

    explicit operator bool() const { return _invoke != nullptr; }
    bool IsEmpty() const { return _invoke == nullptr; }

    void operator()(Args... args) const {
        if (_invoke == nullptr) return;
        if (_owner.gone()) {
            eng::log::warning("callback", "the receiver of a callback has been destroyed; the call is skipped");
            return;
        }
        _invoke(*this, std::forward<Args>(args)...);
    }

    // The component the callback's receiver is, if it is one.
    const eng::CallbackOwner& callbackOwner() const { return _owner; }

    friend bool operator==(const Function& a, const Function& b) {
        return a._invoke == b._invoke && a._receiver == b._receiver &&
               std::memcmp(a._method, b._method, sizeof a._method) == 0;
    }

private:
    // Large enough for a pointer to a member function under the ABIs we build for.
    static constexpr std::size_t kMethodSize = 2 * sizeof(void*);
    using Invoker = void (*)(const Function&, Args...);

    template <class Pointer>
    void bind(void* receiver, Pointer pointer, Invoker invoke) {
        static_assert(sizeof(Pointer) <= kMethodSize, "method pointer does not fit");
        _receiver = receiver;
        std::memcpy(_method, &pointer, sizeof pointer);
        _invoke = invoke;
    }

    template <class Pointer>
    Pointer storedPointer() const {
        Pointer pointer;
        std::memcpy(&pointer, _method, sizeof pointer);
        return pointer;
    }

    template <class Receiver, class Method>
    static void invokeMethod(const Function& self, Args... args) {
        auto* receiver = static_cast<Receiver*>(self._receiver);
        (receiver->*self.storedPointer<Method>())(std::forward<Args>(args)...);
    }

    static void invokeFree(const Function& self, Args... args) {
        self.storedPointer<void (*)(Args...)>()(std::forward<Args>(args)...);
    }

    template <class Callable>
    static void invokeCallable(const Function& self, Args... args) {
        (*static_cast<Callable*>(self._receiver))(std::forward<Args>(args)...);
    }

    void* _receiver = nullptr;
    alignas(void*) unsigned char _method[kMethodSize] = {};
    Invoker _invoke = nullptr;
    std::shared_ptr<void> _keepAlive;
    eng::CallbackOwner _owner;
};

}  // namespace rv
