#pragma once
// Colour and alpha fades of images and texts, built on the tween manager.
// The tween reaches the graphic through a handle, so it is dropped quietly
// when the graphic goes. Defaults are the manager's (ease, auto-kill).
#include "engine/core/color.h"
#include "engine/tween/tween_handle.h"

namespace eng {

class Graphic;
class TweenManager;

// From the current colour to `to`.
TweenHandle fadeColor(TweenManager& tweens, Graphic& graphic, Color to, float duration);
// Only the alpha channel, from the current alpha to `to`.
TweenHandle fadeAlpha(TweenManager& tweens, Graphic& graphic, float to, float duration);

}  // namespace eng
