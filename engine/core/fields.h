#pragma once
// Authored fields of component types.
//
// Every component type lists the fields an author sets once, in a static
// describe function:
//
//     static void describe(eng::FieldList& f) {
//         Base::describe(f);                     // fields of the base type first
//         f.add("speed", &Mover::speed, 2.0f);   // default applied on creation
//         f.add("target", &Mover::target);       // default = constructed value
//     }
//
// Copying a tree copies exactly these fields (remapping handles into the
// copied tree); the content loader sets them by name. Everything else on a
// component is run-time state and starts at its constructed value in a copy.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/is_a.h"
#include "engine/core/ref.h"
#include "engine/math/vec.h"

namespace eng {

enum class FieldType {
    Bool,
    Int,
    Float,
    String,
    Vec2,
    Vec3,
    Color,
    Enum,              // an int-sized enumeration, read and written as int
    ObjectRef,         // Ref<SceneObject>
    ComponentRef,      // Ref<T> of a component type
    ObjectRefList,     // std::vector<Ref<SceneObject>>
    ComponentRefList,  // std::vector<Ref<T>>
    Value,             // any other copyable type: copied as is
};

// Maps ids of an original tree to ids of its copy. Ids not in the map keep
// their target.
class RefRemap {
public:
    RefRemap(detail::WorldLinkPtr from, detail::WorldLinkPtr to) : from_(std::move(from)), to_(std::move(to)) {}
    void addObject(ObjectId from, ObjectId to) { objects_[from.value()] = to.value(); }
    void addComponent(ComponentId from, ComponentId to) { components_[from.value()] = to.value(); }
    // The copy's id, or the id itself when it is outside the copied tree.
    ObjectId map(ObjectId id) const;
    ComponentId map(ComponentId id) const;

    template <class T>
    Ref<T> apply(const Ref<T>& ref) const {
        if (ref.link() != from_) return ref;
        const auto mapped = map(ref.id());
        if (mapped == ref.id()) return ref;
        return Ref<T>(to_, mapped);
    }

private:
    detail::WorldLinkPtr from_;
    detail::WorldLinkPtr to_;
    std::unordered_map<std::uint64_t, std::uint64_t> objects_;
    std::unordered_map<std::uint64_t, std::uint64_t> components_;
};

struct FieldInfo {
    std::string name;
    FieldType type = FieldType::Value;
    // Address of the member inside a component of the declaring type; the
    // type tag says what it points to.
    std::function<void*(Component&)> address;
    // Empty when the default is whatever the constructor leaves.
    std::function<void(Component&)> applyDefault;
    std::function<void(const Component& from, Component& to, const RefRemap&)> copy;
    // For (lists of) component handles: whether a component fits the handle type.
    bool (*acceptsComponent)(const Component&) = nullptr;
    // Type-safe stores for handle fields (set only for those types): a single
    // handle takes the first entry (none if empty); a component that does not
    // fit the handle type is stored as none.
    std::function<void(Component&, const std::vector<Ref<SceneObject>>&)> assignObjects;
    std::function<void(Component&, const std::vector<Ref<Component>>&)> assignComponents;
};

namespace detail {
template <class V>
struct RefTraits : std::false_type {};
template <class T>
struct RefTraits<Ref<T>> : std::true_type {
    using Target = T;
};
template <class V>
struct RefListTraits : std::false_type {};
template <class T>
struct RefListTraits<std::vector<Ref<T>>> : std::true_type {
    using Target = T;
};

template <class V>
constexpr FieldType fieldTypeOf() {
    if constexpr (std::is_same_v<V, bool>) return FieldType::Bool;
    else if constexpr (std::is_same_v<V, int>) return FieldType::Int;
    else if constexpr (std::is_same_v<V, float>) return FieldType::Float;
    else if constexpr (std::is_same_v<V, std::string>) return FieldType::String;
    else if constexpr (std::is_same_v<V, Vec2>) return FieldType::Vec2;
    else if constexpr (std::is_same_v<V, Vec3>) return FieldType::Vec3;
    else if constexpr (std::is_same_v<V, Color>) return FieldType::Color;
    else if constexpr (std::is_enum_v<V> && sizeof(V) == sizeof(int)) return FieldType::Enum;
    else if constexpr (RefTraits<V>::value)
        return std::is_same_v<typename RefTraits<V>::Target, SceneObject> ? FieldType::ObjectRef
                                                                          : FieldType::ComponentRef;
    else if constexpr (RefListTraits<V>::value)
        return std::is_same_v<typename RefListTraits<V>::Target, SceneObject> ? FieldType::ObjectRefList
                                                                              : FieldType::ComponentRefList;
    else return FieldType::Value;
}

template <class V>
V remapped(const V& value, const RefRemap& remap) {
    if constexpr (RefTraits<V>::value) {
        return remap.apply(value);
    } else if constexpr (RefListTraits<V>::value) {
        V out;
        out.reserve(value.size());
        for (const auto& r : value) out.push_back(remap.apply(r));
        return out;
    } else {
        return value;
    }
}

// Queries accept component types and interfaces that components implement
// (e.g. event handler interfaces); the latter need a cross-cast.
template <class T>
T* componentCast(Component* c) {
    if constexpr (std::is_base_of_v<Component, T>) return static_cast<T*>(c);
    else return dynamic_cast<T*>(c);
}

template <class T>
Ref<T> fitted(const Ref<Component>& ref);

template <class T>
bool isComponentOf(const Component& c) {
    return isA<T>(c);
}
template <class T>
Ref<T> fitted(const Ref<Component>& ref) {
    Component* c = ref.get();
    if (!c || !isComponentOf<T>(*c)) return {};
    return Ref<T>(ref.link(), ref.id());
}
}  // namespace detail

class FieldList {
public:
    // A field whose default is the value the constructor leaves.
    template <class C, class V>
    FieldList& add(std::string_view name, V C::*member) {
        FieldInfo info = makeInfo(name, member);
        push(std::move(info));
        return *this;
    }

    // A field with a declared default, applied when the component is created.
    template <class C, class V, class D>
    FieldList& add(std::string_view name, V C::*member, D defaultValue) {
        FieldInfo info = makeInfo(name, member);
        info.applyDefault = [member, value = V(std::move(defaultValue))](Component& c) {
            static_cast<C&>(c).*member = value;
        };
        push(std::move(info));
        return *this;
    }

    std::span<const FieldInfo> all() const { return fields_; }
    const FieldInfo* find(std::string_view name) const;
    bool empty() const { return fields_.empty(); }

private:
    template <class C, class V>
    static FieldInfo makeInfo(std::string_view name, V C::*member) {
        static_assert(std::is_base_of_v<Component, C>, "fields belong to component types");
        FieldInfo info;
        info.name = std::string(name);
        info.type = detail::fieldTypeOf<V>();
        info.address = [member](Component& c) -> void* { return &(static_cast<C&>(c).*member); };
        info.copy = [member](const Component& from, Component& to, const RefRemap& remap) {
            static_cast<C&>(to).*member = detail::remapped(static_cast<const C&>(from).*member, remap);
        };
        if constexpr (detail::RefTraits<V>::value) {
            using T = typename detail::RefTraits<V>::Target;
            if constexpr (std::is_same_v<T, SceneObject>) {
                info.assignObjects = [member](Component& c, const std::vector<Ref<SceneObject>>& refs) {
                    static_cast<C&>(c).*member = refs.empty() ? Ref<SceneObject>() : refs.front();
                };
            } else {
                info.acceptsComponent = &detail::isComponentOf<T>;
                info.assignComponents = [member](Component& c, const std::vector<Ref<Component>>& refs) {
                    static_cast<C&>(c).*member = refs.empty() ? Ref<T>() : detail::fitted<T>(refs.front());
                };
            }
        } else if constexpr (detail::RefListTraits<V>::value) {
            using T = typename detail::RefListTraits<V>::Target;
            if constexpr (std::is_same_v<T, SceneObject>) {
                info.assignObjects = [member](Component& c, const std::vector<Ref<SceneObject>>& refs) {
                    static_cast<C&>(c).*member = refs;
                };
            } else {
                info.acceptsComponent = &detail::isComponentOf<T>;
                info.assignComponents = [member](Component& c, const std::vector<Ref<Component>>& refs) {
                    V out;
                    out.reserve(refs.size());
                    for (const auto& r : refs) out.push_back(detail::fitted<T>(r));
                    static_cast<C&>(c).*member = std::move(out);
                };
            }
        }
        return info;
    }
    void push(FieldInfo info);

    std::vector<FieldInfo> fields_;
};

// The per-frame hooks a component type overrides: each pass of the frame
// goes only over the components whose type has its hook.
enum FrameHooks : std::uint8_t { kFixedUpdateHook = 1, kUpdateHook = 2, kLateUpdateHook = 4, kAllFrameHooks = 7 };

// What the engine knows about one component type: how to make a blank one,
// its authored fields and the frame hooks it has.
struct ComponentType {
    std::string name;
    std::unique_ptr<Component> (*create)() = nullptr;
    FieldList fields;
    std::uint8_t frameHooks = kAllFrameHooks;
};

namespace detail {

// The hooks are protected, so they are named through a class derived from
// T: `&FrameHookProbe::update` has the type of the class that declares the
// `update` it finds, which is Component unless T or a class between overrides it.
template <class T>
struct FrameHookProbe : T {
    static constexpr std::uint8_t hooks() {
        using Declared = void (Component::*)();
        return (std::is_same_v<decltype(&FrameHookProbe::fixedUpdate), Declared> ? 0 : kFixedUpdateHook) |
               (std::is_same_v<decltype(&FrameHookProbe::update), Declared> ? 0 : kUpdateHook) |
               (std::is_same_v<decltype(&FrameHookProbe::lateUpdate), Declared> ? 0 : kLateUpdateHook);
    }
};

template <class T>
constexpr std::uint8_t frameHooksOf() {
    if constexpr (std::is_final_v<T>) return kAllFrameHooks;  // no class can look inside: every pass
    else return FrameHookProbe<T>::hooks();
}

}  // namespace detail

// Type names: a component type may declare `static constexpr std::string_view
// typeName = "Mover";`, otherwise the compiler's type name is used.
template <class T>
const ComponentType& componentType() {
    static const ComponentType type = [] {
        ComponentType t;
        if constexpr (requires { T::typeName; }) t.name = std::string(T::typeName);
        else t.name = typeid(T).name();
        t.create = []() -> std::unique_ptr<Component> { return std::make_unique<T>(); };
        T::describe(t.fields);
        t.frameHooks = detail::frameHooksOf<T>();
        return t;
    }();
    return type;
}

}  // namespace eng
