/*
 * Creates, activates, copies and destroys scene objects with their components, and runs them frame
 * by frame. Objects and components are looked up by id in slot pools; since a hook may destroy
 * things, the code keeps ids across hook calls and resolves them again afterwards. New components
 * wait in pendingOrder_, join the per-hook lists when a frame begins and are started once live.
 * Queued destruction runs late in the frame in three steps: tell the components, take the objects
 * out of their sibling lists, free them.
 */
#include "engine/core/world.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/inline_stack.h"
#include "engine/core/log.h"

namespace eng {

namespace {
// Bounds both the telling of one subtree and the destroy queue, so hooks that keep adding work
// cannot hold up a frame forever.
constexpr int kMaxDestroyRounds = 64;
// Roots that hooks may create while the world is torn down before it stops
// running their hooks.
constexpr std::size_t kTeardownCreationAllowance = 4096;
}  // namespace

// --- handle plumbing --------------------------------------------------------

namespace detail {
// The link outlives the world and its pointer is cleared by the world's destructor, so a handle
// kept longer than the world reads as none.
SceneObject* resolve(const WorldLink* link, ObjectId id) { return link && link->world ? link->world->resolve(id) : nullptr; }
Component* resolve(const WorldLink* link, ComponentId id) {
    return link && link->world ? link->world->resolve(id) : nullptr;
}
WorldLinkPtr linkOf(const SceneObject& object) { return object.world().link(); }
WorldLinkPtr linkOf(const Component& component) {
    return component.attached() ? component.world().link() : nullptr;
}
ObjectId idOf(const SceneObject& object) { return object.id(); }
ComponentId idOf(const Component& component) { return component.id(); }
}  // namespace detail

// --- construction -----------------------------------------------------------

World::World() : link_(std::make_shared<detail::WorldLink>()) { link_->world = this; }

World::~World() {
    tearingDown_ = true;
    // Objects first (their onDestroy may still talk to systems), then systems.
    // Hooks may create objects on the way out; those are removed in turn. Only
    // a hook that keeps creating roots as fast as they go is cut off: what is
    // left then is freed without its hooks.
    const std::size_t rootLimit = objects_.liveCount() + kTeardownCreationAllowance;
    // destroyImmediate takes the front root off the list, so each pass meets a new front. With 10
    // live objects at the start the limit is 4106 removed roots.
    for (std::size_t removed = 0; !roots_.empty(); ++removed) {
        if (removed == rootLimit) {
            log::error("core", "objects keep being created while the world is torn down; " +
                                   std::to_string(roots_.size()) + " roots are freed without their hooks");
            break;
        }
        destroyImmediate(*roots_.front());
    }
    // Systems go while the link still points here, so handles can still be resolved from their
    // destructors.
    systems_.clear();
    link_->world = nullptr;
}

WorldSystem& World::registerSystem(std::unique_ptr<WorldSystem> system) {
    // The back pointer is set and the system is in the list before onAttached runs, so the hook
    // can already use the world.
    system->world_ = this;
    systems_.push_back(std::move(system));
    systems_.back()->onAttached();
    return *systems_.back();
}

void World::setScreenSize(ScreenSize size) {
    if (size.width < 1 || size.height < 1) {
        log::warning("core", "ignoring a screen size below 1x1: " + std::to_string(size.width) + "x" +
                                 std::to_string(size.height));
        return;
    }
    screen_ = size;
}

// --- slots ------------------------------------------------------------------

namespace {
SlotKey keyOf(ObjectId id) { return {id.index(), id.generation()}; }
SlotKey keyOf(ComponentId id) { return {id.index(), id.generation()}; }
}  // namespace

SceneObject* World::resolve(ObjectId id) const {
    const auto* object = objects_.find(keyOf(id));
    return object ? object->get() : nullptr;
}

Component* World::resolve(ComponentId id) const {
    Component* const* component = components_.find(keyOf(id));
    return component ? *component : nullptr;
}

SceneObject& World::newObject(std::string name) {
    // The slot is taken empty first, because the object's constructor needs the id that is made
    // from the slot's index and generation.
    const SlotKey key = objects_.insert(nullptr);
    std::unique_ptr<SceneObject>& slot = objects_.at(key.index);
    slot.reset(new SceneObject(*this, ObjectId::make(key.index, key.generation), std::move(name)));
    return *slot;
}

void World::releaseObjectSlot(ObjectId id) {
    // Handles read none from here on; the object itself dies at the end of
    // this call, when its slot is already free.
    std::optional<std::unique_ptr<SceneObject>> dying = objects_.release(id.index());
}

ComponentId World::registerComponent(Component& component) {
    const SlotKey key = components_.insert(&component);
    return ComponentId::make(key.index, key.generation);
}

void World::releaseComponentSlot(ComponentId id) {
    components_.release(id.index());
    // Tells compactUpdateOrder() that the order lists may now hold ids of components that are
    // gone.
    componentsReleased_ = true;
}

// --- hierarchy --------------------------------------------------------------

SceneObject& World::createObject(std::string name, SceneObject* parent) {
    if (parent && &parent->world() != this) {
        log::error("core", "createObject: the parent belongs to another world; creating a root instead");
        parent = nullptr;
    }
    SceneObject& object = newObject(std::move(name));
    attachLast(object, parent);
    // Set directly and not through refreshActivity(): below an inactive parent the new object
    // starts inactive in the hierarchy.
    object.activeInHierarchy_ = parent ? parent->activeInHierarchy_ : true;
    return object;
}

std::vector<SceneObject*>& World::siblingsOf(SceneObject& object) {
    return object.parent_ ? object.parent_->children_ : roots_;
}

void World::detach(SceneObject& object) {
    // Look the list up before parent_ is cleared: siblingsOf() chooses it by parent_, and
    // afterwards it would give the roots.
    auto& siblings = siblingsOf(object);
    std::erase(siblings, &object);
    object.parent_ = nullptr;
}

void World::attachLast(SceneObject& object, SceneObject* parent) {
    // Must come before siblingsOf(), which would otherwise return the list of the old parent or
    // the roots.
    object.parent_ = parent;
    siblingsOf(object).push_back(&object);
}

SceneObject* World::find(std::string_view path) const {
    const auto slash = path.find('/');
    // For "Level/Door/Knob" the head is "Level" and "Door/Knob" is left to that root's own find().
    // Without a slash the head is the whole path.
    const std::string_view head = path.substr(0, slash);
    for (SceneObject* r : roots_) {
        if (r->name() != head) continue;
        // The first root with the right name decides; later roots of the same name are not tried,
        // even if the rest of the path is not found here.
        return slash == std::string_view::npos ? r : r->find(path.substr(slash + 1));
    }
    return nullptr;
}

SceneObject* World::findObject(std::string_view name, bool includeInactive) const {
    for (SceneObject* r : roots_) {
        // An inactive root rules out its whole subtree, since nothing below it can be active in
        // the hierarchy.
        if (!includeInactive && !r->activeSelf()) continue;
        if (r->name() == name) return r;
        if (SceneObject* found = r->findDescendant(name, includeInactive)) return found;
    }
    return nullptr;
}

Component* World::firstComponent(SceneObject::ComponentMatch match, bool includeInactive) const {
    for (SceneObject* r : roots_) {
        if (!includeInactive && !r->activeSelf()) continue;
        if (Component* c = r->firstInDescendants(match, includeInactive)) return c;
    }
    return nullptr;
}

// --- activity and life cycle ------------------------------------------------

void World::refreshActivity(SceneObject& top) {
    // Update the cached flags of the whole affected subtree first, so callbacks
    // see a consistent hierarchy; then deliver the callbacks in pre-order.
    std::vector<ObjectId> changed;
    InlineStack<SceneObject*, 128> stack;
    stack.push(&top);
    while (!stack.empty()) {
        SceneObject* o = stack.pop();
        // A parent is popped before its children, so its cached flag is already the new one here.
        const bool active = o->activeSelf_ && (!o->parent_ || o->parent_->activeInHierarchy_);
        // A descendant whose flag stays the same ends the walk on that branch, as the flags below
        // depend on it. The top is kept even when unchanged, so its components are always
        // refreshed.
        if (active == o->activeInHierarchy_ && o != &top) continue;
        o->activeInHierarchy_ = active;
        changed.push_back(o->id_);
        // Pushed in reverse so that the first child is popped first, which gives the pre-order.
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push(*it);
    }
    std::vector<ComponentId> ids;
    for (ObjectId oid : changed) {
        SceneObject* o = resolve(oid);
        if (!o) continue;
        ids.clear();
        // Ids are copied because a hook may add or remove components on this object while the loop
        // runs.
        for (const auto& c : o->components_) ids.push_back(c->id_);
        for (ComponentId cid : ids)
            if (Component* c = resolve(cid)) refreshComponent(*c);
    }
}

void World::refreshComponent(Component& component) {
    const ComponentId id = component.id_;
    SceneObject& o = *component.owner_;
    if (component.destroyed_ || o.destroying_) return;
    // Depends on the object's activity only: a disabled component is awakened too, but gets no
    // onEnable.
    if (o.activeInHierarchy_ && !component.awakened_) {
        // Set before the call, so that a nested refresh from inside awake() does not run it a
        // second time.
        component.awakened_ = true;
        component.awake();
        // awake() may have destroyed the component. If it still exists, so does its owner, and o
        // can be read again.
        if (!resolve(id)) return;
    }
    // Worked out after awake(), which may have changed the enabled or active state. If a nested
    // refresh already made the component live, live_ is true and onEnable is not repeated.
    const bool live = component.enabled_ && o.activeInHierarchy_ && !o.destroying_ && !component.destroyed_;
    if (live && !component.live_) {
        component.live_ = true;
        component.onEnable();
    } else if (!live && component.live_) {
        component.live_ = false;
        component.onDisable();
    }
}

// --- destruction ------------------------------------------------------------

void World::destroy(SceneObject& object) {
    if (&object.world() != this) {
        log::error("core", "destroy: the object belongs to another world");
        return;
    }
    // A second request is dropped, so an object stands in the queue at most once.
    if (object.pendingDestroy_ || object.destroying_) return;
    object.pendingDestroy_ = true;
    destroyObjects_.push_back(object.id_);
}

void World::destroy(Component& component) {
    if (!component.attached() || &component.world() != this) {
        log::error("core", "destroy: the component belongs to another world");
        return;
    }
    if (component.pendingDestroy_ || component.destroyed_) return;
    component.pendingDestroy_ = true;
    destroyComponents_.push_back(component.id_);
}

void World::notifyDestroy(Component& component) {
    // onDisable (if it was live), then onDestroy (if it was awakened); each at most once.
    const ComponentId id = component.id_;
    if (component.live_) {
        component.live_ = false;
        component.onDisable();
        // onDisable may have removed the component, after which its fields must not be read.
        if (!resolve(id)) return;
    }
    if (!component.destroyed_) {
        // Marked even when the component was never awakened and gets no hook; otherwise
        // tellSubtreeOfDestroy() would collect it again each round.
        component.destroyed_ = true;
        if (component.awakened_) component.onDestroy();
    }
}

void World::destroyImmediate(Component& component) {
    if (holdImmediateDestroy_ > 0) {
        log::debug("core", "destroyImmediate during creation: deferred to the end of the frame");
        destroy(component);
        return;
    }
    if (component.destroyed_ || !component.attached()) return;
    const ComponentId id = component.id_;
    component.pendingDestroy_ = true;
    notifyDestroy(component);
    // The hooks may have removed the component already, for example by destroying its object.
    Component* c = resolve(id);
    if (!c) return;
    removeComponentNow(*c);
}

void World::removeComponentNow(Component& component) {
    SceneObject& o = *component.owner_;
    // The slot goes first, so handles read none by the time the component's destructor runs.
    releaseComponentSlot(component.id_);
    const auto it = std::find_if(o.components_.begin(), o.components_.end(),
                                 [&](const auto& p) { return p.get() == &component; });
    if (it == o.components_.end()) return;
    // Moved out before the erase, so the destructor runs at the end of this call, when the owner's
    // list no longer has the entry.
    std::unique_ptr<Component> dying = std::move(*it);
    o.components_.erase(it);
}

void World::destroyImmediate(SceneObject& object) {
    if (holdImmediateDestroy_ > 0) {
        log::debug("core", "destroyImmediate during creation: deferred to the end of the frame");
        destroy(object);
        return;
    }
    if (object.destroying_) return;
    const ObjectId id = object.id_;
    object.pendingDestroy_ = true;
    SceneObject* top = tellSubtreeOfDestroy(id);
    if (!top) return;
    // releaseSubtree() does not touch the parent's list, so without this step the parent or the
    // roots would keep a dangling pointer.
    detach(*top);
    releaseSubtree(*top);
}

SceneObject* World::tellSubtreeOfDestroy(ObjectId id) {
    // Callbacks may add objects or components to the dying subtree; repeat
    // until every component in it has been told.
    std::vector<ComponentId> toNotify;
    for (int round = 0; round < kMaxDestroyRounds; ++round) {
        SceneObject* top = resolve(id);
        if (!top) return nullptr;  // an ancestor's destruction took it along
        toNotify.clear();
        for (SceneObject* o : top->subtree(true)) {
            // From here on refreshComponent() leaves the object's components alone, so none of
            // them is awakened or enabled while dying.
            o->destroying_ = true;
            for (const auto& c : o->components_)
                if (!c->destroyed_) toNotify.push_back(c->id_);
        }
        // With three components and one more added by an onDestroy, round 0 tells three, round 1
        // tells the new one and round 2 finds none and stops.
        if (toNotify.empty()) break;
        // The whole batch gets onDisable before the first onDestroy, so notifyDestroy() below
        // normally has only onDestroy left to call.
        for (ComponentId cid : toNotify)
            if (Component* c = resolve(cid); c && c->live_) {
                c->live_ = false;
                c->onDisable();
            }
        for (ComponentId cid : toNotify)
            if (Component* c = resolve(cid)) notifyDestroy(*c);
    }
    return resolve(id);
}

void World::destroyObjectsTogether(const std::vector<ObjectId>& ids) {
    // Every object is told first, in the order asked; then they leave their
    // sibling lists together, one pass per list, so destroying many siblings
    // in one frame costs as much as one walk over them.
    std::vector<ObjectId> told;
    for (ObjectId id : ids) {
        SceneObject* o = resolve(id);
        // A child queued after its parent is skipped here, because telling the parent has already
        // marked it.
        if (!o || o->destroying_) continue;
        o->pendingDestroy_ = true;
        if (tellSubtreeOfDestroy(id)) told.push_back(id);
    }
    std::vector<SceneObject*> tops;  // those whose parent lives on; the rest go with an ancestor
    std::unordered_set<const SceneObject*> leaving;
    std::unordered_set<std::vector<SceneObject*>*> lists;
    for (ObjectId id : told) {
        // Resolved again, since the hooks of an object told later may have destroyed an ancestor
        // of this one and taken it along.
        SceneObject* o = resolve(id);
        // A child queued before its parent has been told on its own, but is freed with the parent,
        // whose flag is set by now.
        if (!o || (o->parent_ && o->parent_->destroying_) || !leaving.insert(o).second) continue;
        tops.push_back(o);
        lists.insert(&siblingsOf(*o));
    }
    // If 500 of 1000 siblings go, this is one pass over 1000 entries and not 500 separate
    // searches.
    for (auto* list : lists) std::erase_if(*list, [&](const SceneObject* o) { return leaving.count(o) != 0; });
    for (SceneObject* o : tops) {
        o->parent_ = nullptr;
        releaseSubtree(*o);
    }
}

void World::releaseSubtree(SceneObject& object) {
    // Moved out first, so the recursion walks a list that the freeing of children cannot change.
    // Children are freed before their parent.
    std::vector<SceneObject*> kids = std::move(object.children_);
    object.children_.clear();
    for (SceneObject* k : kids) releaseSubtree(*k);
    // All slots of this object's components are released before the first one is destroyed, so a
    // destructor that resolves a sibling gets none and not a half-destroyed component.
    for (const auto& c : object.components_) releaseComponentSlot(c->id_);
    std::vector<std::unique_ptr<Component>> dying = std::move(object.components_);
    object.components_.clear();
    dying.clear();
    // Frees the object itself, so the reference must not be used after this line.
    releaseObjectSlot(object.id_);
}

void World::runDestroyQueue() {
    for (int round = 0; round < kMaxDestroyRounds; ++round) {
        if (destroyObjects_.empty() && destroyComponents_.empty()) return;
        // The queues are emptied into locals because hooks may queue more; those requests are
        // served in the next round of this loop.
        const std::vector<ComponentId> components = std::move(destroyComponents_);
        const std::vector<ObjectId> objects = std::move(destroyObjects_);
        destroyComponents_.clear();
        destroyObjects_.clear();
        for (ComponentId id : components)
            if (Component* c = resolve(id)) destroyImmediate(*c);
        destroyObjectsTogether(objects);
    }
    log::warning("core", "destruction keeps requesting more destruction; the rest waits for the next frame");
}

// --- copies -----------------------------------------------------------------

SceneObject& World::instantiate(SceneObject& original, SceneObject* parent, bool keepWorld) {
    if (parent && &parent->world() != this) {
        log::error("core", "instantiate: the parent belongs to another world; the copy becomes a root");
        parent = nullptr;
    }
    // The list is complete before the first copy is made, so a parent that lies inside the
    // original does not cause copies to be copied again.
    const std::vector<SceneObject*> sources = original.subtree(true);
    RefRemap remap(original.world().link(), link_);
    std::vector<SceneObject*> copies;
    copies.reserve(sources.size());
    std::unordered_map<const SceneObject*, SceneObject*> copyOf;

    // 1. Objects, inactive while they are being filled so no hook runs yet.
    for (SceneObject* src : sources) {
        SceneObject& dst = newObject(src->name_);
        // Only the copied root is forced inactive; the others keep their own setting, which has no
        // effect until the root is switched on in step 5.
        dst.activeSelf_ = src == &original ? false : src->activeSelf_;
        dst.activeInHierarchy_ = false;
        dst.transform_.localPosition_ = src->transform_.localPosition_;
        dst.transform_.localRotation_ = src->transform_.localRotation_;
        dst.transform_.localScale_ = src->transform_.localScale_;
        dst.transform_.isRect_ = src->transform_.isRect_;
        dst.transform_.layout_ = src->transform_.layout_;
        // Relies on subtree() listing parents before children: at() throws if the parent has no
        // copy yet.
        if (src != &original) attachLast(dst, copyOf.at(src->parent_));
        remap.addObject(src->id_, dst.id_);
        copies.push_back(&dst);
        copyOf.emplace(src, &dst);
    }
    // 2. Blank components with their declared defaults.
    std::vector<std::pair<const Component*, Component*>> pairs;
    // All components are made before a field is copied, as a handle in the first may point to the
    // last, whose new id remap must know by then.
    for (std::size_t i = 0; i < sources.size(); ++i) {
        for (const auto& src : sources[i]->components_) {
            Component& dst = copies[i]->attach(src->type_->create(), *src->type_);
            dst.enabled_ = src->enabled_;
            remap.addComponent(src->id_, dst.id_);
            pairs.emplace_back(src.get(), &dst);
        }
    }
    // 3. Authored fields, with handles into the tree pointing into the copy.
    for (auto [src, dst] : pairs)
        for (const FieldInfo& f : src->type_->fields.all()) f.copy(*src, *dst, remap);

    // 4. Placement.
    SceneObject& root = *copies.front();
    const Vec3 worldPosition = original.transform_.position();
    const Quat worldRotation = original.transform_.rotation();
    const Vec3 worldScale = original.transform_.lossyScale();
    attachLast(root, parent);
    // With a parent and no keepWorld, the local values copied in step 1 already are the wanted
    // placement.
    if (!parent || keepWorld) {
        const Vec3 ps = parent ? parent->transform_.lossyScale() : Vec3{1, 1, 1};
        root.transform_.setRotation(worldRotation);
        // A world scale of 6 under a parent scale of 2 gives a local scale of 3. An axis the
        // parent flattens to 0 gets 0, which avoids a division by zero.
        root.transform_.setLocalScale({ps.x == 0 ? 0 : worldScale.x / ps.x, ps.y == 0 ? 0 : worldScale.y / ps.y,
                                       ps.z == 0 ? 0 : worldScale.z / ps.z});
        root.transform_.setPosition(worldPosition);
    }

    // 5. Activation: awake and onEnable for an active copy, before returning.
    const ObjectId rootId = root.id_;
    root.activeSelf_ = original.activeSelf_;
    // While the count is above zero, a destroyImmediate from the copy's awake or onEnable is only
    // queued, so the root can still be resolved for the return. It is a counter because such a
    // hook may call instantiate itself.
    ++holdImmediateDestroy_;
    refreshActivity(root);
    --holdImmediateDestroy_;
    return *resolve(rootId);
}

// --- frames -----------------------------------------------------------------

template <class Hook>
void World::forEachSystem(Hook hook) {
    // Systems registered during a hook join from the next hook on.
    for (std::size_t i = 0; i < systems_.size(); ++i) (systems_[i].get()->*hook)();
}

void World::runStarts() {
    // Only components that have not started are looked at: one that starts
    // (or is gone) leaves the list, one not live yet stays for a later pass.
    // Starting one can add components (they wait in pendingOrder_), never
    // remove entries here, so the list is compacted in place.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < unstarted_.size(); ++i) {
        const ComponentId id = unstarted_[i];
        Component* c = resolve(id);
        if (!c || c->started_) continue;
        if (!c->live_) {
            // kept never passes i, so no unread entry is overwritten. If A and C are live and B is
            // not, B moves to the front and the list shrinks to one.
            unstarted_[kept++] = id;
            continue;
        }
        c->started_ = true;
        c->start();
    }
    unstarted_.resize(kept);
}

void World::runPass(const std::vector<ComponentId>& order, void (Component::*hook)()) {
    for (std::size_t i = 0; i < order.size(); ++i) {
        Component* c = resolve(order[i]);
        // Checked right before each call, so a component disabled earlier in the same pass is
        // skipped. One that first goes live during update has not started yet and also misses this
        // frame's lateUpdate.
        if (c && c->live_ && c->started_) (c->*hook)();
    }
}

void World::joinPendingComponents() {
    for (const ComponentId id : pendingOrder_) {
        const Component* c = resolve(id);
        if (!c) continue;
        // Each new component goes here whatever hooks its type has, since start() is not tied to
        // the hook bits.
        unstarted_.push_back(id);
        const std::uint8_t hooks = c->type().frameHooks;
        if (hooks & kFixedUpdateHook) fixedUpdateOrder_.push_back(id);
        if (hooks & kUpdateHook) updateOrder_.push_back(id);
        if (hooks & kLateUpdateHook) lateUpdateOrder_.push_back(id);
    }
    pendingOrder_.clear();
}

void World::compactUpdateOrder() {
    if (!componentsReleased_) return;
    componentsReleased_ = false;
    const auto gone = [this](ComponentId id) { return resolve(id) == nullptr; };
    // Erasing shifts the entries, so this must not run while runPass() or runStarts() is walking
    // one of these lists by index.
    for (auto* order : {&fixedUpdateOrder_, &updateOrder_, &lateUpdateOrder_, &unstarted_}) std::erase_if(*order, gone);
}

void World::runFrame(float realDelta) {
    if (inFrame_) {
        log::error("core", "runFrame called from inside a frame; ignored");
        return;
    }
    inFrame_ = true;
    // Can be zero, in which case the frame has no fixedUpdate and no physics step.
    const int steps = time_.beginFrame(realDelta);
    // Components added since the last frame take part from this frame on.
    joinPendingComponents();

    input_.update(time_.realTime());
    forEachSystem(&WorldSystem::onFrameStart);

    for (int s = 0; s < steps; ++s) {
        time_.setInFixedStep(true);
        // Repeated in each step, so a component that went live in the step before is started
        // before its first fixedUpdate.
        runStarts();
        runPass(fixedUpdateOrder_, &Component::fixedUpdate);
        forEachSystem(&WorldSystem::onPhysicsStep);
        time_.setInFixedStep(false);
    }

    forEachSystem(&WorldSystem::onPointerDispatch);
    // Catches components that went live during the last physics step or pointer dispatch, and does
    // all the starts in a frame without fixed steps.
    runStarts();
    runPass(updateOrder_, &Component::update);
    forEachSystem(&WorldSystem::onAfterUpdate);
    forEachSystem(&WorldSystem::onFrameTweens);
    forEachSystem(&WorldSystem::onSkeletons);
    runPass(lateUpdateOrder_, &Component::lateUpdate);
    forEachSystem(&WorldSystem::onAfterLateUpdate);
    // After the last component pass and before onRender, so objects destroyed during this frame
    // are gone before it is drawn.
    runDestroyQueue();
    forEachSystem(&WorldSystem::onRender);
    compactUpdateOrder();
    inFrame_ = false;
}

}  // namespace eng
