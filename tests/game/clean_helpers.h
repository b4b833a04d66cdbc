#pragma once
// Touch helpers for the Clean stage, shared by the tests that play through
// it: a stroke over a whole piece, every ready piece rubbed clean, and the
// wait for the next tool.
#include "engine/math/vec.h"

namespace eng {
class SceneObject;
}

namespace rv {
class CleanGamePlayScene;
class DirtyItemPiece;
}  // namespace rv

namespace rv::test {

class LevelWorld;

// Where a point of the object's rectangle (local units) is on the screen.
eng::Vec2 ScreenPointAt(LevelWorld& level, const eng::SceneObject& object, eng::Vec2 local);
// One stroke over the whole piece: rows closer than the brush is wide,
// steps shorter than its radius, so no texel is missed.
void RubAll(LevelWorld& level, const DirtyItemPiece& piece);
// Rubs every piece that is ready until none is, then waits for the bounce.
void RubEveryPiece(LevelWorld& level, CleanGamePlayScene& scene);
// Waits for the hand to bring the next tool and the pieces to take it.
bool WaitForTool(LevelWorld& level, CleanGamePlayScene& scene);
// The Clean stage of whichever category the scene is, as the scripted
// player plays it: each tool in turn, the washer, the tweezers.
void PlayClean(LevelWorld& level, CleanGamePlayScene& scene);

}  // namespace rv::test
