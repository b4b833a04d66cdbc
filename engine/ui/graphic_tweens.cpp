/*
 * Builds each fade from a getter and a setter over a Ref to the graphic and hands them to the
 * tween manager with the end value and duration.
 */
#include "engine/ui/graphic_tweens.h"

#include "engine/tween/ref_access.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/graphic.h"

namespace eng {

TweenHandle fadeColor(TweenManager& tweens, Graphic& graphic, Color to, float duration) {
    return tweens.tween(accessThrough<Color>(
                            Ref<Graphic>(graphic), [](Graphic& g) { return g.color; },
                            [](Graphic& g, const Color& c) { g.color = c; }),
                        to, duration);
}

// Writes only color.a, so red, green and blue set elsewhere during the fade are kept.
TweenHandle fadeAlpha(TweenManager& tweens, Graphic& graphic, float to, float duration) {
    return tweens.tween(accessThrough<float>(
                            Ref<Graphic>(graphic), [](Graphic& g) { return g.color.a; },
                            [](Graphic& g, const float& a) { g.color.a = a; }),
                        to, duration);
}

}  // namespace eng
