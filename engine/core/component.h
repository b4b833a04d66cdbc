#pragma once
// Base class of every behaviour attached to a scene object.
//
// Components are created only through SceneObject::addComponent<T>() (or a
// copy) and are owned by their object. The world calls the hooks:
//   awake        once, when the object is first active in the hierarchy
//   onEnable     after awake and on every re-enable / re-activation
//   start        once, before the first update or fixedUpdate, if enabled then
//   fixedUpdate  per physics step; update per frame; lateUpdate after updates
//   onDisable    on every disable / deactivation and before destruction
//   onDestroy    when removed, if it was awakened
// Hooks run only while the component is enabled and its object is active in
// the hierarchy (awake and onDestroy excepted).
#include <string_view>

#include "engine/core/fields.h"
#include "engine/core/ref.h"

namespace eng {

class SceneObject;
class Transform;
class World;

class Component {
public:
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    // Authored fields of this type; derived types hide it with their own.
    static void describe(FieldList&) {}

    // Components belong to an object from addComponent on; a component that
    // was constructed on its own (never attached) has none.
    bool attached() const { return owner_ != nullptr; }
    SceneObject& object() const { return *owner_; }
    Transform& transform() const;
    World& world() const;
    ComponentId id() const { return id_; }
    const ComponentType& type() const { return *type_; }

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;
    bool awakened() const { return awakened_; }
    bool started() const { return started_; }
    // Destroy was requested and has not happened yet (or is under way).
    bool pendingDestroy() const { return pendingDestroy_; }

protected:
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void fixedUpdate() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}

private:
    friend class World;
    friend class SceneObject;

    SceneObject* owner_ = nullptr;
    const ComponentType* type_ = nullptr;
    ComponentId id_;
    bool enabled_ = true;
    bool awakened_ = false;
    bool started_ = false;
    bool live_ = false;  // onEnable delivered, onDisable not yet
    bool pendingDestroy_ = false;
    bool destroyed_ = false;  // onDestroy delivered (or skipped)
};

}  // namespace eng
