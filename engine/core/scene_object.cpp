/*
 * Carries out the scene tree's operations: activation, re-parenting, sibling order, searches and
 * attaching components. An object holds its own flags and transform, while the world supplies the
 * sibling lists, registers components and refreshes activity. Descendant searches share one
 * pre-order walk, and ancestor searches follow parent pointers. Changes are stored before the
 * world's refresh calls, because callbacks can run inside those and must see the finished state.
 */
#include "engine/core/scene_object.h"

#include <algorithm>

#include "engine/core/inline_stack.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace eng {

namespace {
// A parent flattened to zero scale has no inverse, so the local scale becomes 0 instead of
// infinity or NaN.
float safeDivide(float a, float b) { return b == 0 ? 0.0f : a / b; }

// Visits parents before children with an explicit stack instead of recursion. A visitor that
// returns false ends the whole walk, not just the current branch.
template <class Visit>
void preOrder(const SceneObject& from, bool includeInactive, Visit&& visit) {
    // `from` itself is always visited; below it inactive subtrees are skipped
    // unless asked for.
    if (!visit(from)) return;
    InlineStack<const SceneObject*, 128> stack;
    // Pushed in reverse so that the first child is popped first: children A, B, C go in as C, B,
    // A.
    for (auto it = from.children().rbegin(); it != from.children().rend(); ++it) stack.push(*it);
    while (!stack.empty()) {
        const SceneObject* o = stack.pop();
        // The object's own flag is enough here, since children of a skipped object are never
        // pushed.
        if (!includeInactive && !o->activeSelf()) continue;
        if (!visit(*o)) return;
        for (auto it = o->children().rbegin(); it != o->children().rend(); ++it) stack.push(*it);
    }
}
}  // namespace

SceneObject::SceneObject(World& world, ObjectId id, std::string name)
    : world_(&world), id_(id), name_(std::move(name)), transform_(*this) {}

SceneObject::~SceneObject() = default;

void SceneObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    world_->refreshActivity(*this);
}

bool SceneObject::isDescendantOf(const SceneObject& ancestor) const {
    // Starts at the parent, so an object is not its own descendant.
    for (const SceneObject* p = parent_; p; p = p->parent_)
        if (p == &ancestor) return true;
    return false;
}

// Every refusal comes before the first change, so false means the tree is untouched. Naming the
// current parent succeeds at once and leaves the sibling order as it is.
bool SceneObject::setParent(SceneObject* parent, bool keepWorld) {
    if (parent == parent_) return true;
    if (parent && (&parent->world() != world_ || parent == this || parent->isDescendantOf(*this))) {
        log::error("core", "cannot put '" + name_ + "' under '" + parent->name() +
                               "': it is itself, one of its descendants or in another world");
        return false;
    }
    if (destroying_ || (parent && parent->destroying_)) {
        log::warning("core", "cannot re-parent '" + name_ + "' while it or its new parent is being destroyed");
        return false;
    }
    // Read before the move, while the old parent still determines the world placement.
    const Vec3 worldPosition = transform_.position();
    const Quat worldRotation = transform_.rotation();
    const Vec3 worldScale = transform_.lossyScale();

    world_->detach(*this);
    world_->attachLast(*this, parent);
    transform_.changed();  // a new parent: new world placement for the whole subtree

    if (keepWorld) {
        transform_.setRotation(worldRotation);
        const Vec3 ps = parent ? parent->transform().lossyScale() : Vec3{1, 1, 1};
        // Divides per axis: a world scale of 6 under a parent scale of 2 gives a local scale of 3.
        transform_.setLocalScale(
            {safeDivide(worldScale.x, ps.x), safeDivide(worldScale.y, ps.y), safeDivide(worldScale.z, ps.z)});
        transform_.setPosition(worldPosition);
    }
    // Runs last, so callbacks find the new parent and final placement in force.
    world_->refreshActivity(*this);
    return true;
}

int SceneObject::siblingIndex() const {
    const auto& siblings = world_->siblingsOf(const_cast<SceneObject&>(*this));
    const auto it = std::find(siblings.begin(), siblings.end(), this);
    return it == siblings.end() ? -1 : static_cast<int>(it - siblings.begin());
}

void SceneObject::setSiblingIndex(int index) {
    auto& siblings = world_->siblingsOf(*this);
    const auto it = std::find(siblings.begin(), siblings.end(), this);
    if (it == siblings.end()) return;
    siblings.erase(it);
    // The index counts positions with this object already taken out: in A, B, C, moving A to 1
    // gives B, A, C. A negative index means the front and one too large means the end.
    const auto clamped = std::clamp<std::ptrdiff_t>(index, 0, static_cast<std::ptrdiff_t>(siblings.size()));
    siblings.insert(siblings.begin() + clamped, this);
}

void SceneObject::setLastSibling() {
    // The size is one past the last valid place once this object is removed, and the clamp turns
    // it into the end.
    setSiblingIndex(static_cast<int>(world_->siblingsOf(*this).size()));
}

SceneObject* SceneObject::findChild(std::string_view name) const {
    for (SceneObject* c : children_)
        if (c->name_ == name) return c;
    return nullptr;
}

// An empty path gives this object. Each step takes the first child of that name and does not go
// back to try a namesake, so a path can fail although a later sibling would have matched.
SceneObject* SceneObject::find(std::string_view path) const {
    const SceneObject* at = this;
    while (!path.empty() && at) {
        const auto slash = path.find('/');
        const std::string_view segment = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Skips empty segments, so "/a//b/" finds the same object as "a/b".
        if (segment.empty()) continue;
        at = at->findChild(segment);
    }
    return const_cast<SceneObject*>(at);
}

SceneObject* SceneObject::findDescendant(std::string_view name, bool includeInactive) const {
    const SceneObject* found = nullptr;
    preOrder(*this, includeInactive, [&](const SceneObject& o) {
        // The walk starts with this object, which must not match its own search.
        if (&o != this && o.name_ == name) found = &o;
        return found == nullptr;
    });
    return const_cast<SceneObject*>(found);
}

std::vector<SceneObject*> SceneObject::subtree(bool includeInactive) {
    std::vector<SceneObject*> out;
    preOrder(*this, includeInactive, [&](const SceneObject& o) {
        out.push_back(const_cast<SceneObject*>(&o));
        return true;
    });
    return out;
}

// Sets owner, type, field defaults and id before the refresh, because awake and onEnable may run
// there and use them.
Component& SceneObject::attach(std::unique_ptr<Component> component, const ComponentType& type) {
    Component& c = *component;
    c.owner_ = this;
    c.type_ = &type;
    for (const FieldInfo& f : type.fields.all())
        if (f.applyDefault) f.applyDefault(c);
    c.id_ = world_->registerComponent(c);
    // Moves only the pointer; the component stays where it is, so c remains valid.
    components_.push_back(std::move(component));
    world_->pendingOrder_.push_back(c.id_);
    // Immediate destruction is held back while awake/onEnable run here, so
    // the reference returned below stays valid.
    ++world_->holdImmediateDestroy_;
    world_->refreshComponent(c);
    // A count rather than a flag: if awake adds another component, the inner attach must not lift
    // the outer hold.
    --world_->holdImmediateDestroy_;
    return c;
}

Component* SceneObject::firstOwn(ComponentMatch match) const {
    for (const auto& c : components_)
        if (match(*c)) return c.get();
    return nullptr;
}

std::vector<Component*> SceneObject::allOwn(ComponentMatch match) const {
    std::vector<Component*> out;
    for (const auto& c : components_)
        if (match(*c)) out.push_back(c.get());
    return out;
}

Component* SceneObject::firstInDescendants(ComponentMatch match, bool includeInactive) const {
    Component* found = nullptr;
    // This object's own components are tried first, even when it is inactive.
    preOrder(*this, includeInactive, [&](const SceneObject& o) {
        found = o.firstOwn(match);
        return found == nullptr;
    });
    return found;
}

std::vector<Component*> SceneObject::allInDescendants(ComponentMatch match, bool includeInactive) const {
    std::vector<Component*> out;
    preOrder(*this, includeInactive, [&](const SceneObject& o) {
        for (const auto& c : o.components_)
            if (match(*c)) out.push_back(c.get());
        return true;
    });
    return out;
}

Component* SceneObject::firstInAncestors(ComponentMatch match, bool includeInactive) const {
    for (const SceneObject* o = this; o; o = o->parent_) {
        // Skips an inactive ancestor's components but keeps climbing. The test uses the hierarchy
        // flag, so an ancestor that is itself on but sits below an inactive one is skipped too.
        if (o != this && !includeInactive && !o->activeInHierarchy_) continue;
        if (Component* c = o->firstOwn(match)) return c;
    }
    return nullptr;
}

// Results run from this object upwards, and in attachment order within each object.
std::vector<Component*> SceneObject::allInAncestors(ComponentMatch match, bool includeInactive) const {
    std::vector<Component*> out;
    for (const SceneObject* o = this; o; o = o->parent_) {
        if (o != this && !includeInactive && !o->activeInHierarchy_) continue;
        for (const auto& c : o->components_)
            if (match(*c)) out.push_back(c.get());
    }
    return out;
}

// --- Component members that need the object and the world -----------------

Transform& Component::transform() const { return owner_->transform(); }
World& Component::world() const { return owner_->world(); }

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Before attach there is no owner, so only the flag is stored, and attach's own refresh comes
    // later.
    if (owner_) owner_->world().refreshComponent(*this);
}

bool Component::isActiveAndEnabled() const { return enabled_ && owner_ && owner_->activeInHierarchy(); }

}  // namespace eng
