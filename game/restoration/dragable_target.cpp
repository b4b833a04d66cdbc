/*
 * Answers the overlap test through RectUtility, passing its own transform first.
 */
#include "game/restoration/dragable_target.h"

#include "game/framework/rect_utility.h"

namespace rv {

bool DragableTarget::Contains(const eng::Transform& src) const { return RectUtility::Contains(transform(), src); }

}  // namespace rv
