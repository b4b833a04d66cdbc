#pragma once
// Touch helpers for the Repair stage, shared by the tests that play through
// it: a fragment dragged by one finger, every fragment onto its place, the
// finished picture rubbed all over and the check button.
#include "engine/math/vec.h"

namespace eng {
class SceneObject;
}

namespace rv {
class ImageFragment;
class RepairGamePlayScene;
}  // namespace rv

namespace rv::test {

class LevelWorld;

// Presses on the fragment's centre, moves the finger to `to` over a few
// frames and lifts it there.
void DragFragment(LevelWorld& level, const ImageFragment& fragment, eng::Vec2 to);
// Drags the fragment onto the place of its own target.
void DragOntoItsPlace(LevelWorld& level, const ImageFragment& fragment);
// Drags a decoy onto the first free place and checks that it is refused:
// back where it was picked up, at full size, nothing placed.
void TryDecoy(LevelWorld& level, RepairGamePlayScene& scene);
// Every real fragment onto its place (a decoy tried before the last one).
void PlaceEveryFragment(LevelWorld& level, RepairGamePlayScene& scene);
// One stroke over the whole finished picture: rows closer than the brush is
// wide, so no texel is missed.
void RubFinishedPicture(LevelWorld& level, RepairGamePlayScene& scene);
// Waits for the check buttons and taps the first one that is shown.
void PressCheck(LevelWorld& level, RepairGamePlayScene& scene);
// The whole stage as the scripted player plays it: placing (a decoy tried
// and refused), waiting for the tool, rubbing, the check button, until the
// stage goes.
void PlayRepair(LevelWorld& level, RepairGamePlayScene& scene);
// Waits for the level's Repair stage, plays it (a stand-in stage by its
// finish button) and runs until the museum is shown.
void PlayRepairIntoMuseum(LevelWorld& level);

}  // namespace rv::test
