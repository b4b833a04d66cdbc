#pragma once
// Identities and typed handles for scene objects and components.
//
// An id is a slot index plus a generation; the value 0 means none. A Ref<T>
// remembers the world it came from (through a shared link that the world
// clears when it dies) and the id, and resolves both on every use: once the
// object or component is destroyed the handle reads as none, even after its
// slot has been reused and even after the world itself is gone.
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>

namespace eng {

class World;
class SceneObject;
class Component;

template <class Tag>
class SlotId {
public:
    constexpr SlotId() = default;
    static constexpr SlotId make(std::uint32_t index, std::uint32_t generation) {
        SlotId id;
        id.value_ = (static_cast<std::uint64_t>(generation) << 32) | index;
        return id;
    }
    static constexpr SlotId fromValue(std::uint64_t value) {
        SlotId id;
        id.value_ = value;
        return id;
    }
    constexpr std::uint32_t index() const { return static_cast<std::uint32_t>(value_ & 0xFFFFFFFFu); }
    constexpr std::uint32_t generation() const { return static_cast<std::uint32_t>(value_ >> 32); }
    constexpr std::uint64_t value() const { return value_; }
    constexpr explicit operator bool() const { return value_ != 0; }
    constexpr bool operator==(const SlotId&) const = default;

private:
    std::uint64_t value_ = 0;
};

using ObjectId = SlotId<struct ObjectIdTag>;
using ComponentId = SlotId<struct ComponentIdTag>;

namespace detail {
// Shared between a world and every handle into it; the world sets `world` to
// null in its destructor.
struct WorldLink {
    World* world = nullptr;
};
using WorldLinkPtr = std::shared_ptr<const WorldLink>;

SceneObject* resolve(const WorldLink* link, ObjectId id);
Component* resolve(const WorldLink* link, ComponentId id);
WorldLinkPtr linkOf(const SceneObject& object);
WorldLinkPtr linkOf(const Component& component);
ObjectId idOf(const SceneObject& object);
ComponentId idOf(const Component& component);
}  // namespace detail

// Handle to a SceneObject (Ref<SceneObject>) or to a component of type T.
template <class T>
class Ref {
public:
    static constexpr bool kIsObject = std::is_same_v<T, SceneObject>;
    using Id = std::conditional_t<kIsObject, ObjectId, ComponentId>;

    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {
        if (target) {
            link_ = detail::linkOf(*target);
            id_ = detail::idOf(*target);
        }
    }
    Ref(T& target) : Ref(&target) {}
    template <class U>
        requires(!std::is_same_v<U, T> && std::is_convertible_v<U*, T*>)
    Ref(const Ref<U>& other) : link_(other.link_), id_(other.id_) {}

    // Rebuilds a handle from its parts (used when copies remap references).
    Ref(detail::WorldLinkPtr link, Id id) : link_(std::move(link)), id_(id) {}

    // The target, or null once it has been destroyed. Valid for immediate use.
    T* get() const {
        if (!link_ || !id_) return nullptr;
        if constexpr (kIsObject) {
            return detail::resolve(link_.get(), id_);
        } else {
            return static_cast<T*>(detail::resolve(link_.get(), id_));
        }
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }

    // Handle to the same target viewed as U, or none if it is no U.
    template <class U>
    Ref<U> as() const {
        return Ref<U>(dynamic_cast<U*>(get()));
    }

    void reset() {
        link_.reset();
        id_ = {};
    }

    // The stored id, which may be stale; use get() to test liveness.
    Id id() const { return id_; }
    const detail::WorldLinkPtr& link() const { return link_; }

    // Two handles are equal when they resolve to the same target; every dead
    // handle equals none.
    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

private:
    template <class U>
    friend class Ref;

    detail::WorldLinkPtr link_;
    Id id_{};
};

}  // namespace eng
