/*
 * Works out where a scene object lies in the world from its local placement, which for a rectangle
 * transform follows from anchors in the parent's rectangle. Setters store the inputs and call
 * changed(), which clears fresh_ down the subtree; readers of matrices and rectangles go through
 * refresh(), which updates the parents first and then fills worldMatrix_ and rect_. World rotation
 * and scale do not use these kept results but multiply up the parent chain on each call.
 */
#include "engine/core/transform.h"

#include <algorithm>

#include "engine/core/scene_object.h"

namespace eng {

Transform* Transform::parent() const {
    SceneObject* p = owner_->parent();
    return p ? &p->transform() : nullptr;
}

Rect Transform::parentRect() const {
    const Transform* p = parent();
    return p && p->isRect_ ? p->rect() : Rect{};
}

void Transform::changed() {
    if (!fresh_) return;  // everything below is stale already
    fresh_ = false;
    for (std::size_t i = 0; i < owner_->childCount(); ++i) owner_->child(i)->transform().changed();
}

void Transform::refresh() const {
    if (fresh_) return;
    const Transform* p = parent();
    if (p) p->refresh();
    if (isRect_) {
        const Rect pr = p && p->isRect_ ? p->rect_ : Rect{};
        // With a parent 200 wide, anchors at 0.25 and 0.75 and a size delta of 10, the width is
        // 0.5 * 200 + 10 = 110; a pivot of 0.5 then puts the left edge at x = -55.
        const Vec2 size{(layout_.anchorMax.x - layout_.anchorMin.x) * pr.size.x + layout_.sizeDelta.x,
                        (layout_.anchorMax.y - layout_.anchorMin.y) * pr.size.y + layout_.sizeDelta.y};
        rect_ = {{-layout_.pivot.x * size.x, -layout_.pivot.y * size.y}, size};
    } else {
        rect_ = {};
    }
    // localMatrix() reads the parent's rectangle but no kept result of this transform, so it can
    // run while fresh_ is still false without coming back here.
    const Mat4 local = localMatrix();
    worldMatrix_ = p ? p->worldMatrix_ * local : local;
    fresh_ = true;
}

Vec2 Transform::anchorReference() const {
    const Rect p = parentRect();
    // The pivot picks a point between the anchors: 0.25 and 0.75 with pivot 0 give 0.25, which in
    // a parent starting at -100 and 200 wide is x = -50.
    const Vec2 a{layout_.anchorMin.x + (layout_.anchorMax.x - layout_.anchorMin.x) * layout_.pivot.x,
                 layout_.anchorMin.y + (layout_.anchorMax.y - layout_.anchorMin.y) * layout_.pivot.y};
    return {p.min.x + p.size.x * a.x, p.min.y + p.size.y * a.y};
}

Vec3 Transform::localPosition() const {
    if (!isRect_) return localPosition_;
    const Vec2 xy = anchorReference() + layout_.anchoredPosition;
    return {xy.x, xy.y, localPosition_.z};
}

void Transform::setLocalPosition(Vec3 p) {
    if (isRect_) {
        // Inverse of localPosition(): x and y end up in the anchored position, so localPosition_
        // keeps only z.
        layout_.anchoredPosition = p.xy() - anchorReference();
        localPosition_ = {0, 0, p.z};
    } else {
        localPosition_ = p;
    }
    changed();
}

Vec3 Transform::position() const {
    const Transform* p = parent();
    return p ? p->localToWorld().transformPoint(localPosition()) : localPosition();
}

void Transform::setPosition(Vec3 world) {
    const Transform* p = parent();
    setLocalPosition(p ? p->worldToLocal().transformPoint(world) : world);
}

Quat Transform::rotation() const {
    const Transform* p = parent();
    return p ? (p->rotation() * localRotation_).normalized() : localRotation_;
}

void Transform::setRotation(Quat q) {
    const Transform* p = parent();
    localRotation_ = (p ? p->rotation().inverse() * q : q).normalized();
    changed();
}

Vec3 Transform::lossyScale() const {
    const Transform* p = parent();
    if (!p) return localScale_;
    const Vec3 ps = p->lossyScale();
    return {ps.x * localScale_.x, ps.y * localScale_.y, ps.z * localScale_.z};
}

Mat4 Transform::localMatrix() const { return Mat4::fromTRS(localPosition(), localRotation_, localScale_); }

Mat4 Transform::localToWorld() const {
    refresh();
    return worldMatrix_;
}

Mat4 Transform::worldToLocal() const { return localToWorld().affineInverse(); }

void Transform::makeRect() {
    if (isRect_) return;
    // Read before isRect_ flips, since localPosition() answers from the layout afterwards;
    // setLocalPosition(p) then finds the anchored position that gives p again.
    const Vec3 p = localPosition_;
    isRect_ = true;
    changed();
    setLocalPosition(p);
}

Rect Transform::rect() const {
    if (!isRect_) return {};
    refresh();
    return rect_;
}

std::array<Vec3, 4> Transform::worldCorners() const {
    const Rect r = rect();
    const Mat4 m = localToWorld();
    const Vec2 lo = r.min, hi = r.max();
    return {m.transformPoint({lo.x, lo.y, 0}), m.transformPoint({lo.x, hi.y, 0}), m.transformPoint({hi.x, hi.y, 0}),
            m.transformPoint({hi.x, lo.y, 0})};
}

Rect Transform::worldBox() const {
    const auto c = worldCorners();
    // Starting from a corner and not from zero keeps the origin from stretching the box.
    Vec2 lo = c[0].xy(), hi = c[0].xy();
    for (const Vec3& p : c) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return Rect::fromMinMax(lo, hi);
}

}  // namespace eng
