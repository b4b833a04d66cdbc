/*
 * Forwards each phase to its bound action; an empty one is skipped, since calling it would throw.
 */
#include "game/framework/state.h"

namespace rv {

void State::Begin() {
    if (_beginAction) _beginAction();
}

void State::End() {
    if (_endAction) _endAction();
}

void State::Update() {
    if (_updateAction) _updateAction();
}

}  // namespace rv
