#pragma once
// Builds a TweenAccess that reaches its value through a handle: the handle is
// resolved on every read and write, and the tween is dropped quietly once the
// object or component behind it is gone. This is how any module animates its
// own components, e.g. an image's colour:
//
//     tweens.tween(eng::accessThrough<eng::Color>(Ref<Image>(image),
//                      [](Image& i) { return i.color(); },
//                      [](Image& i, const eng::Color& c) { i.setColor(c); }),
//                  eng::Color::white(), 0.3f);
#include "engine/core/ref.h"
#include "engine/tween/tween_types.h"

namespace eng {

template <class T, class Target, class Get, class Set>
TweenAccess<T> accessThrough(Ref<Target> target, Get get, Set set) {
    return {[target, get]() -> T {
                Target* t = target.get();
                return t ? static_cast<T>(get(*t)) : T{};
            },
            [target, set](const T& value) {
                if (Target* t = target.get()) set(*t, value);
            },
            [target] { return target.get() != nullptr; }};
}

// The same for a public data member, e.g. a graphic's `color`:
//     tweens.tween(eng::accessMember(Ref<Graphic>(g), &Graphic::color), eng::Color::clear(), 0.5f);
template <class T, class Target>
TweenAccess<T> accessMember(Ref<Target> target, T Target::*member) {
    return accessThrough<T>(
        std::move(target), [member](Target& t) { return t.*member; },
        [member](Target& t, const T& value) { t.*member = value; });
}

}  // namespace eng
