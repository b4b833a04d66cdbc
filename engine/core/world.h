#pragma once
// The world: owns every scene object (generational slots), the frame's time,
// input and random source, and the registered systems; runs frames.
//
//     eng::World world;
//     eng::SceneObject& root = world.createObject("Root");
//     auto& mover = root.addComponent<Mover>();
//     eng::Ref<Mover> handle = mover;       // reads as none once destroyed
//     world.runFrame(1.0f / 60);            // one frame of 1/60 s
//     world.destroy(root);                  // removed at the end of the next frame
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/input.h"
#include "engine/core/random.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/core/slot_pool.h"
#include "engine/core/time.h"
#include "engine/core/world_system.h"

namespace eng {

struct ScreenSize {
    int width = 1920;
    int height = 1080;
    constexpr bool operator==(const ScreenSize&) const = default;
};

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // --- objects -----------------------------------------------------------
    // A new active object, last child of `parent` (or last root).
    SceneObject& createObject(std::string name, SceneObject* parent = nullptr);
    SceneObject* resolve(ObjectId id) const;
    Component* resolve(ComponentId id) const;
    std::span<SceneObject* const> roots() const { return roots_; }
    // Root by name, then a '/'-separated path below it.
    SceneObject* find(std::string_view path) const;
    // First object with this name among all objects, roots in order, each in
    // depth-first pre-order.
    SceneObject* findObject(std::string_view name, bool includeInactive = false) const;
    template <class T>
    T* findComponent(bool includeInactive = false) const {
        return detail::componentCast<T>(firstComponent(&detail::isComponentOf<T>, includeInactive));
    }
    Component* firstComponent(SceneObject::ComponentMatch match, bool includeInactive) const;
    std::size_t objectCount() const { return objects_.liveCount(); }

    // Destruction. destroy() removes the object (with its descendants and
    // components) or the component at the end of the current frame, before
    // rendering; until then it exists and searches find it. destroyImmediate()
    // removes it now. Either way onDisable (if enabled) then onDestroy (if
    // awakened) run first.
    void destroy(SceneObject& object);
    void destroy(Component& component);
    void destroyImmediate(SceneObject& object);
    void destroyImmediate(Component& component);

    // Copies `original` and its subtree with authored state: names, activity,
    // transforms, components and their declared fields. Handles inside the
    // copied tree are remapped to the copy, others keep their target. With a
    // parent the copy keeps the original's local placement (or, with
    // keepWorld, its world placement); as a root it sits at the original's
    // world placement. An active copy is awakened and enabled before return.
    SceneObject& instantiate(SceneObject& original, SceneObject* parent = nullptr, bool keepWorld = false);

    // --- services ----------------------------------------------------------
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Input& input() { return input_; }
    const Input& input() const { return input_; }
    Random& random() { return random_; }
    ScreenSize screenSize() const { return screen_; }
    void setScreenSize(ScreenSize size);

    // --- systems -----------------------------------------------------------
    template <class T, class... Args>
    T& addSystem(Args&&... args) {
        static_assert(std::is_base_of_v<WorldSystem, T>, "T must derive from eng::WorldSystem");
        return static_cast<T&>(registerSystem(std::make_unique<T>(std::forward<Args>(args)...)));
    }
    template <class T>
    T* system() const {
        for (const auto& s : systems_)
            if (detail::isA<T>(*s)) {
                if constexpr (std::is_base_of_v<WorldSystem, T>) return static_cast<T*>(s.get());
                else return dynamic_cast<T*>(s.get());
            }
        return nullptr;
    }

    // --- frames ------------------------------------------------------------
    // Runs one frame of `realDelta` seconds: input, physics steps, pointer
    // dispatch, start, update, tweens, skeletons, late update, destruction,
    // render (see WorldSystem for where the hooks run).
    void runFrame(float realDelta);
    bool inFrame() const { return inFrame_; }

    // Internal link for handles.
    detail::WorldLinkPtr link() const { return link_; }

private:
    friend class SceneObject;
    friend class Component;

    WorldSystem& registerSystem(std::unique_ptr<WorldSystem> system);
    SceneObject& newObject(std::string name);
    ComponentId registerComponent(Component& component);
    void releaseComponentSlot(ComponentId id);
    void releaseObjectSlot(ObjectId id);

    std::vector<SceneObject*>& siblingsOf(SceneObject& object);
    void detach(SceneObject& object);
    void attachLast(SceneObject& object, SceneObject* parent);
    void refreshActivity(SceneObject& top);
    void refreshComponent(Component& component);
    void notifyDestroy(Component& component);
    void releaseSubtree(SceneObject& object);
    // Tells the subtree's components it goes; the object if it still exists afterwards.
    SceneObject* tellSubtreeOfDestroy(ObjectId id);
    void destroyObjectsTogether(const std::vector<ObjectId>& ids);
    void removeComponentNow(Component& component);

    void runStarts();
    void joinPendingComponents();
    void runPass(const std::vector<ComponentId>& order, void (Component::*hook)());
    void runDestroyQueue();
    void compactUpdateOrder();
    template <class Hook>
    void forEachSystem(Hook hook);

    std::shared_ptr<detail::WorldLink> link_;
    SlotPool<std::unique_ptr<SceneObject>> objects_;
    SlotPool<Component*> components_;  // components are owned by their objects
    std::vector<SceneObject*> roots_;
    // Creation order. Each pass of the frame goes over the components whose
    // type has its hook; starts over those that have not started yet.
    std::vector<ComponentId> fixedUpdateOrder_, updateOrder_, lateUpdateOrder_, unstarted_;
    std::vector<ComponentId> pendingOrder_;   // added this frame, joins next frame
    bool componentsReleased_ = false;         // since the orders were last cleared of them
    std::vector<ObjectId> destroyObjects_;
    std::vector<ComponentId> destroyComponents_;
    std::vector<std::unique_ptr<WorldSystem>> systems_;
    Time time_;
    Input input_;
    Random random_;
    ScreenSize screen_;
    bool inFrame_ = false;
    bool tearingDown_ = false;
    int holdImmediateDestroy_ = 0;  // > 0: destroyImmediate turns into destroy
};

}  // namespace eng
