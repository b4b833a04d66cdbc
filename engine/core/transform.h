#pragma once
// Placement of a scene object relative to its parent: local position, rotation
// and scale, optionally with rectangle data (anchors in the parent's rectangle,
// pivot, size delta, anchored position) for user-interface layout.
//
// For rectangle transforms the anchored position is the stored value and the
// local position follows from it and the parent's rectangle, so a child keeps
// its anchoring when the parent is resized.
//
// The world matrix and the rectangle are worked out when first asked for and
// kept until this transform or one above it changes (each change marks the
// subtree below as stale once), so drawing a deep tree costs one matrix
// product per object, not one per level.
#include <array>

#include "engine/math/mat4.h"
#include "engine/math/quat.h"
#include "engine/math/rect.h"
#include "engine/math/vec.h"

namespace eng {

class SceneObject;

struct RectLayout {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 sizeDelta{100, 100};
    Vec2 anchoredPosition{};
};

class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& object() const { return *owner_; }
    Transform* parent() const;

    // Local placement.
    Vec3 localPosition() const;
    void setLocalPosition(Vec3 p);
    Quat localRotation() const { return localRotation_; }
    void setLocalRotation(Quat q) { localRotation_ = q.normalized(); changed(); }
    Vec3 localEulerAngles() const { return localRotation_.toEuler(); }
    void setLocalEulerAngles(Vec3 degrees) { localRotation_ = Quat::fromEuler(degrees); changed(); }
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s) { localScale_ = s; changed(); }

    // World placement.
    Vec3 position() const;
    void setPosition(Vec3 p);
    Quat rotation() const;
    void setRotation(Quat q);
    Vec3 eulerAngles() const { return rotation().toEuler(); }
    void setEulerAngles(Vec3 degrees) { setRotation(Quat::fromEuler(degrees)); }
    // Product of the scales up the chain (exact without skew).
    Vec3 lossyScale() const;

    Mat4 localMatrix() const;
    Mat4 localToWorld() const;
    Mat4 worldToLocal() const;
    Vec3 transformPoint(Vec3 local) const { return localToWorld().transformPoint(local); }
    Vec3 inverseTransformPoint(Vec3 world) const { return worldToLocal().transformPoint(world); }
    Vec3 transformVector(Vec3 local) const { return localToWorld().transformVector(local); }

    // Rectangle data. A plain transform becomes a rectangle transform with
    // makeRect(), keeping its local position.
    bool isRect() const { return isRect_; }
    void makeRect();
    const RectLayout& layout() const { return layout_; }
    void setLayout(const RectLayout& layout) { layout_ = layout; changed(); }
    Vec2 anchorMin() const { return layout_.anchorMin; }
    void setAnchorMin(Vec2 v) { layout_.anchorMin = v; changed(); }
    Vec2 anchorMax() const { return layout_.anchorMax; }
    void setAnchorMax(Vec2 v) { layout_.anchorMax = v; changed(); }
    void setAnchors(Vec2 min, Vec2 max) { layout_.anchorMin = min; layout_.anchorMax = max; changed(); }
    Vec2 pivot() const { return layout_.pivot; }
    void setPivot(Vec2 v) { layout_.pivot = v; changed(); }
    Vec2 sizeDelta() const { return layout_.sizeDelta; }
    void setSizeDelta(Vec2 v) { layout_.sizeDelta = v; changed(); }
    Vec2 anchoredPosition() const { return layout_.anchoredPosition; }
    void setAnchoredPosition(Vec2 v) { layout_.anchoredPosition = v; changed(); }

    // Own rectangle in local space (origin at the pivot). A plain transform
    // has an empty rectangle at its origin.
    Rect rect() const;
    // Rectangle corners in world space: bottom-left, top-left, top-right, bottom-right.
    std::array<Vec3, 4> worldCorners() const;
    // Axis-aligned box around the world corners (x, y).
    Rect worldBox() const;

    // Marks the kept world matrix and rectangle of this transform and of
    // everything below it as stale (setters and re-parenting do it).
    void changed();

private:
    friend class World;
    // Brings the kept world matrix and rectangle up to date (parents first).
    void refresh() const;
    Rect parentRect() const;
    Vec2 anchorReference() const;

    SceneObject* owner_;
    Vec3 localPosition_{};  // for rectangle transforms only z is used
    Quat localRotation_{};
    Vec3 localScale_{1, 1, 1};
    bool isRect_ = false;
    RectLayout layout_{};
    // Kept results; a stale transform has only stale ones below it.
    mutable Mat4 worldMatrix_{};
    mutable Rect rect_{};
    mutable bool fresh_ = false;
};

}  // namespace eng
