#pragma once
// A node of the scene: a name, an active flag, a transform, ordered children
// and components. Objects are created and owned by their World; code keeps
// Ref<SceneObject> handles across frames and raw pointers only for immediate use.
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

namespace eng {

class World;

class SceneObject {
public:
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    World& world() const { return *world_; }
    ObjectId id() const { return id_; }
    Ref<SceneObject> ref() { return Ref<SceneObject>(this); }

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    // Activity: the object's own flag, and whether it and all its ancestors
    // are active. Changing it runs onEnable/onDisable synchronously.
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);
    bool pendingDestroy() const { return pendingDestroy_; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    // Hierarchy. setParent makes this the last child of `parent` (null = a
    // root); keepWorld recomputes the local placement so the world placement
    // stays. Refuses cycles and parents in another world.
    SceneObject* parent() const { return parent_; }
    std::span<SceneObject* const> children() const { return children_; }
    std::size_t childCount() const { return children_.size(); }
    SceneObject* child(std::size_t index) const { return index < children_.size() ? children_[index] : nullptr; }
    bool setParent(SceneObject* parent, bool keepWorld = true);
    bool isDescendantOf(const SceneObject& ancestor) const;

    // Sibling order (among the parent's children, or among the roots).
    int siblingIndex() const;
    void setSiblingIndex(int index);
    void setFirstSibling() { setSiblingIndex(0); }
    void setLastSibling();

    // Direct child by name; then a '/'-separated path of child names.
    SceneObject* findChild(std::string_view name) const;
    SceneObject* find(std::string_view path) const;
    // First object named `name` in depth-first pre-order below this one.
    SceneObject* findDescendant(std::string_view name, bool includeInactive = true) const;

    // Components. T must be default-constructible; declared field defaults are
    // applied, then awake/onEnable run at once if the object is active.
    template <class T>
    T& addComponent() {
        static_assert(std::is_base_of_v<Component, T>, "T must derive from eng::Component");
        const ComponentType& type = componentType<T>();
        return static_cast<T&>(attach(type.create(), type));
    }
    std::size_t componentCount() const { return components_.size(); }
    Component* componentAt(std::size_t index) const {
        return index < components_.size() ? components_[index].get() : nullptr;
    }

    // Queries. Descendant searches walk depth-first pre-order from this object
    // (always included), skipping inactive subtrees unless includeInactive;
    // disabled components are found. Ancestor searches go this object, parent, ...
    template <class T>
    T* component() const {
        return detail::componentCast<T>(firstOwn(&detail::isComponentOf<T>));
    }
    template <class T>
    std::vector<T*> components() const {
        return cast<T>(allOwn(&detail::isComponentOf<T>));
    }
    template <class T>
    T* componentInChildren(bool includeInactive = false) const {
        return detail::componentCast<T>(firstInDescendants(&detail::isComponentOf<T>, includeInactive));
    }
    template <class T>
    std::vector<T*> componentsInChildren(bool includeInactive = false) const {
        return cast<T>(allInDescendants(&detail::isComponentOf<T>, includeInactive));
    }
    template <class T>
    T* componentInParent(bool includeInactive = false) const {
        return detail::componentCast<T>(firstInAncestors(&detail::isComponentOf<T>, includeInactive));
    }
    template <class T>
    std::vector<T*> componentsInParent(bool includeInactive = false) const {
        return cast<T>(allInAncestors(&detail::isComponentOf<T>, includeInactive));
    }

    using ComponentMatch = bool (*)(const Component&);
    Component* firstOwn(ComponentMatch match) const;
    std::vector<Component*> allOwn(ComponentMatch match) const;
    Component* firstInDescendants(ComponentMatch match, bool includeInactive) const;
    std::vector<Component*> allInDescendants(ComponentMatch match, bool includeInactive) const;
    Component* firstInAncestors(ComponentMatch match, bool includeInactive) const;
    std::vector<Component*> allInAncestors(ComponentMatch match, bool includeInactive) const;

    // This object and its descendants in depth-first pre-order.
    std::vector<SceneObject*> subtree(bool includeInactive = true);

private:
    friend class World;
    SceneObject(World& world, ObjectId id, std::string name);

    Component& attach(std::unique_ptr<Component> component, const ComponentType& type);
    template <class T>
    static std::vector<T*> cast(const std::vector<Component*>& found) {
        std::vector<T*> out;
        out.reserve(found.size());
        for (Component* c : found) out.push_back(detail::componentCast<T>(c));
        return out;
    }

    World* world_;
    ObjectId id_;
    std::string name_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool pendingDestroy_ = false;
    bool destroying_ = false;
    Transform transform_;
    SceneObject* parent_ = nullptr;
    std::vector<SceneObject*> children_;  // owned by the world
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace eng
